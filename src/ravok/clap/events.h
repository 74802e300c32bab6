#pragma once

#include <cstdint>
#include <span>

#include "ravok/clap/abi/events.h"
#include "ravok/clap/parameters.h"
#include "ravok/client/client.h"
#include "ravok/core/mutex.h"
#include "ravok/core/vec.h"

namespace ravok {

/// A parameter change that is kept for its frame instead of being applied at once.
struct ParamTrack {
    Parameter* parameter;
    int32_t time;
    double normalized;
};

/// Turns the host's events into calls on the client, and follows the host's transport.
/// For the thread that processes or flushes.
class CLAPInputEvents {
public:
    CLAPInputEvents(Client& client, const CLAPParameters& parameters)
        : client_(client), parameters_(parameters) {}

    void setSampleRate(double sampleRate) { sampleRate_ = sampleRate; }

    /// Applies a whole list, which may be missing, and forgets the last one's timed changes.
    void processInputEvents(const clap_input_events_t* events);
    /// Without `applyNow` a parameter value joins the timed changes, which may allocate.
    void processInputEvent(const clap_event_header_t& event, bool applyNow);
    std::span<const ParamTrack> timedChanges() const { return timedChanges_.span(); }

    void applyTransport(const clap_event_transport_t& transport);
    void advanceTime(int frames) { time_.timeInSamples += frames; }
    const TimeInfo& timeInfo() const { return time_; }

private:
    void applyNote(const clap_event_note_t& note);
    void applyMidi(const clap_event_midi_t& midi);
    void applyValue(const clap_event_param_value_t& change, bool applyNow);

    Client& client_;
    const CLAPParameters& parameters_;
    double sampleRate_ = 0;
    TimeInfo time_;
    Vec<ParamTrack> timedChanges_;
};

/// Keeps the editor's gestures and values until the host next processes or flushes.
class CLAPOutputEvents {
public:
    explicit CLAPOutputEvents(const CLAPParameters& parameters) : parameters_(parameters) {}

    // For the thread that edits, which then asks the host for a flush.

    void enqueueParamBeginEdit(const Parameter& parameter);
    void enqueueParamChange(const Parameter& parameter);
    void enqueueParamEndEdit(const Parameter& parameter);

    /// Hands the queue to the host, oldest first; an event that it refuses is dropped. Never
    /// waits: when an event is just being added, all stay for the flush that follows it.
    void processOutputEvents(const clap_output_events_t& out);

private:
    void enqueueGesture(uint16_t type, const Parameter& parameter);
    void enqueue(const clap_event_any_t& event);

    const CLAPParameters& parameters_;
    UncheckedMutex lock_{CreateNow{}};
    Vec<clap_event_any_t> queue_;
};

void pushMidiEvents(std::span<const MidiMessage> messages, const clap_output_events_t& out);

}  // namespace ravok
