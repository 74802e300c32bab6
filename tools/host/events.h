#pragma once

#include <cstdint>
#include <mutex>
#include <ostream>
#include <vector>

#include "ravok/clap/abi/events.h"

namespace host {

using Event = clap_event_any_t;

// Events as a workstation makes them; `time` counts frames from the start of the block.

Event valueEvent(uint32_t id, double value, uint32_t time = 0);
Event noteEvent(uint16_t type, int channel, int key, double velocity, uint32_t time = 0);
Event midiEvent(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time = 0);
Event transportEvent(uint32_t flags, double tempo, double seconds);

/// A step of an edit that the plug-in reports, as a workstation records it for automation.
struct Edit {
    enum Kind { begin, value, end };

    Kind kind;
    uint32_t id;
    double newValue = 0;  ///< of `value`

    bool operator==(const Edit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Edit& edit);

/// Leaves out all other events.
std::vector<Edit> editsAmong(const std::vector<Event>& events);

/// The events on their way to and from one instance. Any thread may send and take; the plug-in's
/// side does not allocate, so that tests can count the plug-in's own allocations.
class EventExchange {
public:
    EventExchange();
    EventExchange(const EventExchange&) = delete;
    EventExchange& operator=(const EventExchange&) = delete;

    void send(const Event& event);
    std::vector<Event> takeReceived();

    /// The events sent since the last call, as the input of one `process` or `flush`.
    const clap_input_events_t* nextInput();
    /// Refuses events when very many have not been taken.
    const clap_output_events_t* output() const { return &output_; }

private:
    bool receive(const clap_event_header_t& header);

    std::mutex mutex_;
    std::vector<Event> sent_;
    std::vector<Event> current_;
    std::vector<Event> received_;
    clap_input_events_t input_;
    clap_output_events_t output_;
};

}  // namespace host
