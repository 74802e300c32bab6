#include "host/events.h"

#include <cstring>

namespace host {

namespace {

constexpr size_t kMaxReceivedEvents = 1 << 14;
constexpr int kAny = -1;

template <class Record>
clap_event_header_t headerOf(uint16_t type, uint32_t time) {
    return {sizeof(Record), time, CLAP_CORE_EVENT_SPACE_ID, type, 0};
}

EventExchange& exchangeOf(const auto* list) {
    return *static_cast<EventExchange*>(list->ctx);
}

}  // namespace

Event valueEvent(uint32_t id, double value, uint32_t time) {
    const auto header = headerOf<clap_event_param_value_t>(CLAP_EVENT_PARAM_VALUE, time);
    return {.param_value = {header, id, nullptr, kAny, kAny, kAny, kAny, value}};
}

Event noteEvent(uint16_t type, int channel, int key, double velocity, uint32_t time) {
    return {.note = {headerOf<clap_event_note_t>(type, time), kAny, 0,
                     static_cast<int16_t>(channel), static_cast<int16_t>(key), velocity}};
}

Event midiEvent(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time) {
    return {
        .midi = {headerOf<clap_event_midi_t>(CLAP_EVENT_MIDI, time), 0, {status, data1, data2}}};
}

Event transportEvent(uint32_t flags, double tempo, double seconds) {
    clap_event_transport_t transport{};
    transport.header = headerOf<clap_event_transport_t>(CLAP_EVENT_TRANSPORT, 0);
    transport.flags = flags;
    transport.tempo = tempo;
    transport.song_pos_seconds = static_cast<int64_t>(seconds * CLAP_SECTIME_FACTOR);
    return {.transport = transport};
}

std::ostream& operator<<(std::ostream& out, const Edit& edit) {
    if (edit.kind == Edit::value) return out << "set " << edit.id << " to " << edit.newValue;
    return out << (edit.kind == Edit::begin ? "begin " : "end ") << edit.id;
}

std::vector<Edit> editsAmong(const std::vector<Event>& events) {
    std::vector<Edit> edits;
    for (const Event& event : events) {
        if (event.header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN) {
            edits.push_back({Edit::begin, event.param_gesture.param_id});
        } else if (event.header.type == CLAP_EVENT_PARAM_VALUE) {
            edits.push_back({Edit::value, event.param_value.param_id, event.param_value.value});
        } else if (event.header.type == CLAP_EVENT_PARAM_GESTURE_END) {
            edits.push_back({Edit::end, event.param_gesture.param_id});
        }
    }
    return edits;
}

EventExchange::EventExchange() {
    received_.reserve(kMaxReceivedEvents);
    input_.ctx = this;
    input_.size = [](const clap_input_events_t* list) {
        return static_cast<uint32_t>(exchangeOf(list).current_.size());
    };
    input_.get = [](const clap_input_events_t* list, uint32_t index) -> const clap_event_header_t* {
        return &exchangeOf(list).current_.at(index).header;
    };
    output_.ctx = this;
    output_.try_push = [](const clap_output_events_t* list, const clap_event_header_t* event) {
        return exchangeOf(list).receive(*event);
    };
}

void EventExchange::send(const Event& event) {
    const std::lock_guard lock(mutex_);
    sent_.push_back(event);
}

std::vector<Event> EventExchange::takeReceived() {
    const std::lock_guard lock(mutex_);
    std::vector<Event> events = received_;
    received_.clear();
    return events;
}

const clap_input_events_t* EventExchange::nextInput() {
    const std::lock_guard lock(mutex_);
    current_.swap(sent_);
    sent_.clear();
    return &input_;
}

bool EventExchange::receive(const clap_event_header_t& header) {
    const std::lock_guard lock(mutex_);
    if (header.size > sizeof(Event) || received_.size() == kMaxReceivedEvents) return false;
    std::memcpy(&received_.emplace_back(), &header, header.size);
    return true;
}

}  // namespace host
