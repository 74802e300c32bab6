#include "ravok/clap/events.h"

#include <algorithm>

#include "ravok/clap/boundary.h"

namespace ravok {

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kSystemMessage = 0xF0;
constexpr int kLastChannel = 15;
constexpr int kMaxDataByte = 127;

/// Far beyond any song, and far enough from the end of int64 to go on counting.
constexpr double kMaxTimeInSamples = 0x1p62;

/// The event that starts with this header, or null when it is too short to be one.
template <class Event>
const Event* eventAs(const clap_event_header_t& header) {
    return header.size >= sizeof(Event) ? reinterpret_cast<const Event*>(&header) : nullptr;
}

template <class Event>
clap_event_header_t headerOf(uint16_t type, uint32_t time = 0) {
    return {sizeof(Event), time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

/// At least 1, because a note-on with velocity 0 means note-off.
uint8_t midiVelocity(double velocity) {
    const double scaled = std::min(velocity, 1.0) * kMaxDataByte + 0.5;
    return scaled >= 1 ? static_cast<uint8_t>(scaled) : 1;
}

/// The length of a channel message in bytes; 0 for any other.
int messageLength(uint8_t status) {
    if (status < kNoteOff || status >= kSystemMessage) return 0;
    return status >= kProgramChange && status < kPitchBend ? 2 : 3;
}

}  // namespace

void CLAPInputEvents::processInputEvents(const clap_input_events_t* events) {
    timedChanges_.clear();
    if (!events || !events->size) return;
    const uint32_t count = events->size(events);
    for (uint32_t i = 0; i < count; ++i) {
        const clap_event_header_t* event = events->get(events, i);
        if (event) processInputEvent(*event, /*applyNow=*/true);
    }
}

void CLAPInputEvents::processInputEvent(const clap_event_header_t& event, bool applyNow) {
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || !fitsInt(event.time)) return;
    switch (event.type) {
        case CLAP_EVENT_NOTE_ON:
        case CLAP_EVENT_NOTE_OFF:
            if (const auto* note = eventAs<clap_event_note_t>(event)) applyNote(*note);
            break;
        case CLAP_EVENT_PARAM_VALUE:
            if (const auto* value = eventAs<clap_event_param_value_t>(event)) {
                applyValue(*value, applyNow);
            }
            break;
        case CLAP_EVENT_TRANSPORT:
            if (const auto* state = eventAs<clap_event_transport_t>(event)) applyTransport(*state);
            break;
        case CLAP_EVENT_MIDI:
            if (const auto* midi = eventAs<clap_event_midi_t>(event)) applyMidi(*midi);
            break;
        default: break;
    }
}

void CLAPInputEvents::applyNote(const clap_event_note_t& note) {
    // -1 stands for "any": MIDI cannot say that of a key, and takes the first of its channels.
    if (note.key < 0 || note.key > kMaxDataByte || note.channel > kLastChannel) return;
    const int channel = std::max<int>(note.channel, 0);
    const bool isOn = note.header.type == CLAP_EVENT_NOTE_ON;

    const auto status = static_cast<uint8_t>((isOn ? kNoteOn : kNoteOff) + channel);
    const uint8_t velocity = isOn ? midiVelocity(note.velocity) : 0;
    client_.enqueueMIDIFromHost({static_cast<int32_t>(note.header.time),
                                 {status, static_cast<uint8_t>(note.key), velocity}});
}

void CLAPInputEvents::applyMidi(const clap_event_midi_t& midi) {
    client_.enqueueMIDIFromHost(
        {static_cast<int32_t>(midi.header.time), {midi.data[0], midi.data[1], midi.data[2]}});
}

void CLAPInputEvents::applyValue(const clap_event_param_value_t& change, bool applyNow) {
    Parameter* parameter = client_.findParam(change.param_id);
    if (!parameter) return;
    const double normalized = parameters_.normalizeParamValue(*parameter, change.value);
    if (applyNow) {
        parameter->setFromHost(normalized);
    } else {
        timedChanges_.pushBack({parameter, static_cast<int32_t>(change.header.time), normalized});
    }
}

void CLAPInputEvents::applyTransport(const clap_event_transport_t& transport) {
    if (transport.flags & CLAP_TRANSPORT_HAS_TEMPO) time_.tempo = transport.tempo;
    if (transport.flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) {
        const double seconds =
            static_cast<double>(transport.song_pos_seconds) / CLAP_SECTIME_FACTOR;
        time_.timeInSamples = static_cast<int64_t>(
            std::clamp(seconds * sampleRate_, -kMaxTimeInSamples, kMaxTimeInSamples));
    }
    time_.hostIsPlaying = (transport.flags & CLAP_TRANSPORT_IS_PLAYING) != 0;
}

void CLAPOutputEvents::enqueueParamBeginEdit(const Parameter& parameter) {
    enqueueGesture(CLAP_EVENT_PARAM_GESTURE_BEGIN, parameter);
}

void CLAPOutputEvents::enqueueParamChange(const Parameter& parameter) {
    enqueue({.param_value = {.header = headerOf<clap_event_param_value_t>(CLAP_EVENT_PARAM_VALUE),
                             .param_id = static_cast<uint32_t>(parameter.index()),
                             .cookie = nullptr,
                             .note_id = -1,
                             .port_index = -1,
                             .channel = -1,
                             .key = -1,
                             .value = parameters_.paramValueForHost(parameter)}});
}

void CLAPOutputEvents::enqueueParamEndEdit(const Parameter& parameter) {
    enqueueGesture(CLAP_EVENT_PARAM_GESTURE_END, parameter);
}

void CLAPOutputEvents::processOutputEvents(const clap_output_events_t& out) {
    if (const ScopedTryLock lock{lock_}) {
        for (const clap_event_any_t& event : queue_) out.try_push(&out, &event.header);
        queue_.clear();
    }
}

void CLAPOutputEvents::enqueueGesture(uint16_t type, const Parameter& parameter) {
    enqueue({.param_gesture = {.header = headerOf<clap_event_param_gesture_t>(type),
                               .param_id = static_cast<uint32_t>(parameter.index())}});
}

void CLAPOutputEvents::enqueue(const clap_event_any_t& event) {
    const ScopedLock lock(lock_);
    queue_.pushBack(event);
}

void pushMidiEvents(std::span<const MidiMessage> messages, const clap_output_events_t& out) {
    for (const MidiMessage& message : messages) {
        clap_event_midi_t event{};
        event.header = headerOf<clap_event_midi_t>(CLAP_EVENT_MIDI, message.offset);
        std::copy_n(message.bytes.begin(), messageLength(message.bytes[0]), event.data);
        out.try_push(&out, &event.header);
    }
}

}  // namespace ravok
