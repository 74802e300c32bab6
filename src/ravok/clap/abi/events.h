#pragma once

#include <cstdint>

// CLAP 1.2.2: the events that travel with a block of audio.

inline constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

inline constexpr uint16_t CLAP_EVENT_NOTE_ON = 0;
inline constexpr uint16_t CLAP_EVENT_NOTE_OFF = 1;
inline constexpr uint16_t CLAP_EVENT_PARAM_VALUE = 5;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
inline constexpr uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
inline constexpr uint16_t CLAP_EVENT_TRANSPORT = 9;
inline constexpr uint16_t CLAP_EVENT_MIDI = 10;

inline constexpr uint32_t CLAP_TRANSPORT_HAS_TEMPO = 1;
inline constexpr uint32_t CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 4;
inline constexpr uint32_t CLAP_TRANSPORT_IS_PLAYING = 16;

/// One second in the transport's fixed-point times.
inline constexpr int64_t CLAP_SECTIME_FACTOR = 0x80000000;

struct clap_event_header_t {
    uint32_t size;  ///< of the whole event
    uint32_t time;  ///< frames from the start of the block
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};

struct clap_event_note_t {
    clap_event_header_t header;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double velocity;
};

struct clap_event_param_value_t {
    clap_event_header_t header;
    uint32_t param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
};

struct clap_event_param_gesture_t {
    clap_event_header_t header;
    uint32_t param_id;
};

struct clap_event_transport_t {
    clap_event_header_t header;
    uint32_t flags;
    int64_t song_pos_beats;
    int64_t song_pos_seconds;
    double tempo;
    double tempo_inc;
    int64_t loop_start_beats;
    int64_t loop_end_beats;
    int64_t loop_start_seconds;
    int64_t loop_end_seconds;
    int64_t bar_start;
    int32_t bar_number;
    uint16_t tsig_num;
    uint16_t tsig_denom;
};

struct clap_event_midi_t {
    clap_event_header_t header;
    uint16_t port_index;
    uint8_t data[3];
};

/// Room for any of the events above; they all start with the header.
union clap_event_any_t {
    clap_event_header_t header;
    clap_event_note_t note;
    clap_event_param_value_t param_value;
    clap_event_param_gesture_t param_gesture;
    clap_event_transport_t transport;
    clap_event_midi_t midi;
};

struct clap_input_events_t {
    void* ctx;
    uint32_t (*size)(const clap_input_events_t*);
    const clap_event_header_t* (*get)(const clap_input_events_t*, uint32_t index);
};

struct clap_output_events_t {
    void* ctx;
    bool (*try_push)(const clap_output_events_t*, const clap_event_header_t* event);
};
