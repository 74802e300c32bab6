#pragma once

#include <cstdint>

#include "ravok/clap/abi/plugin.h"

// CLAP 1.2.2: the extensions of an instance and their counterparts in the host.

inline constexpr uint32_t CLAP_INVALID_ID = 0xFFFFFFFF;

// Parameters.

inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";

inline constexpr uint32_t CLAP_PARAM_IS_STEPPED = 1;
inline constexpr uint32_t CLAP_PARAM_IS_AUTOMATABLE = 0x20;
inline constexpr uint32_t CLAP_PARAM_REQUIRES_PROCESS = 0x8000;
inline constexpr uint32_t CLAP_PARAM_IS_ENUM = 0x10000;

inline constexpr uint32_t CLAP_PARAM_RESCAN_VALUES = 1;

struct clap_param_info_t {
    uint32_t id;
    uint32_t flags;
    void* cookie;
    char name[256];
    char module[1024];
    double min_value;
    double max_value;
    double default_value;
};

struct clap_plugin_params_t {
    uint32_t (*count)(const clap_plugin_t*);
    bool (*get_info)(const clap_plugin_t*, uint32_t index, clap_param_info_t* info);
    bool (*get_value)(const clap_plugin_t*, uint32_t id, double* value);
    bool (*value_to_text)(const clap_plugin_t*, uint32_t id, double value, char* text,
                          uint32_t capacity);
    bool (*text_to_value)(const clap_plugin_t*, uint32_t id, const char* text, double* value);
    void (*flush)(const clap_plugin_t*, const clap_input_events_t* in,
                  const clap_output_events_t* out);
};

struct clap_host_params_t {
    void (*rescan)(const clap_host_t*, uint32_t flags);
    void (*clear)(const clap_host_t*, uint32_t id, uint32_t flags);
    void (*request_flush)(const clap_host_t*);
};

// State and presets.

inline constexpr char CLAP_EXT_STATE[] = "clap.state";
inline constexpr char CLAP_EXT_PRESET_LOAD[] = "clap.preset-load/2";
inline constexpr char CLAP_EXT_PRESET_LOAD_DRAFT[] = "clap.preset-load.draft/2";

/// Streams may move fewer bytes than asked. They answer the count, or -1 for an error.
struct clap_istream_t {
    void* ctx;
    int64_t (*read)(const clap_istream_t*, void* bytes, uint64_t size);
};

struct clap_ostream_t {
    void* ctx;
    int64_t (*write)(const clap_ostream_t*, const void* bytes, uint64_t size);
};

struct clap_plugin_state_t {
    bool (*save)(const clap_plugin_t*, const clap_ostream_t* stream);
    bool (*load)(const clap_plugin_t*, const clap_istream_t* stream);
};

struct clap_plugin_preset_load_t {
    bool (*from_location)(const clap_plugin_t*, uint32_t kind, const char* location,
                          const char* key);
};

struct clap_host_preset_load_t {
    void (*on_error)(const clap_host_t*, uint32_t kind, const char* location, const char* key,
                     int32_t osError, const char* message);
    void (*loaded)(const clap_host_t*, uint32_t kind, const char* location, const char* key);
};

// Ports.

inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
inline constexpr char CLAP_EXT_CONFIGURABLE_AUDIO_PORTS[] = "clap.configurable-audio-ports/1";
inline constexpr char CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_DRAFT[] =
    "clap.configurable-audio-ports.draft1";
inline constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

inline constexpr char CLAP_PORT_MONO[] = "mono";
inline constexpr char CLAP_PORT_STEREO[] = "stereo";
inline constexpr uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1;
inline constexpr uint32_t CLAP_NOTE_DIALECT_MIDI = 2;

struct clap_audio_port_info_t {
    uint32_t id;
    char name[256];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    uint32_t in_place_pair;
};

struct clap_plugin_audio_ports_t {
    uint32_t (*count)(const clap_plugin_t*, bool isInput);
    bool (*get)(const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t* info);
};

struct clap_audio_port_configuration_request_t {
    bool is_input;
    uint32_t port_index;
    uint32_t channel_count;
    const char* port_type;
    const void* port_details;
};

struct clap_plugin_configurable_audio_ports_t {
    bool (*can_apply_configuration)(const clap_plugin_t*,
                                    const clap_audio_port_configuration_request_t* requests,
                                    uint32_t count);
    bool (*apply_configuration)(const clap_plugin_t*,
                                const clap_audio_port_configuration_request_t* requests,
                                uint32_t count);
};

struct clap_note_port_info_t {
    uint32_t id;
    uint32_t supported_dialects;
    uint32_t preferred_dialect;
    char name[256];
};

struct clap_plugin_note_ports_t {
    uint32_t (*count)(const clap_plugin_t*, bool isInput);
    bool (*get)(const clap_plugin_t*, uint32_t index, bool isInput, clap_note_port_info_t* info);
};

// Latency and tail, in frames.

inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";
inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";

struct clap_plugin_latency_t {
    uint32_t (*get)(const clap_plugin_t*);
};

struct clap_host_latency_t {
    void (*changed)(const clap_host_t*);
};

struct clap_plugin_tail_t {
    uint32_t (*get)(const clap_plugin_t*);
};

struct clap_host_tail_t {
    void (*changed)(const clap_host_t*);
};

// The editor.

inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
inline constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";

struct clap_window_t {
    const char* api;
    void* ptr;  ///< an X window id or an NSView
};

struct clap_gui_resize_hints_t {
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

struct clap_plugin_gui_t {
    bool (*is_api_supported)(const clap_plugin_t*, const char* api, bool isFloating);
    bool (*get_preferred_api)(const clap_plugin_t*, const char** api, bool* isFloating);
    bool (*create)(const clap_plugin_t*, const char* api, bool isFloating);
    void (*destroy)(const clap_plugin_t*);
    bool (*set_scale)(const clap_plugin_t*, double scale);
    bool (*get_size)(const clap_plugin_t*, uint32_t* width, uint32_t* height);
    bool (*can_resize)(const clap_plugin_t*);
    bool (*get_resize_hints)(const clap_plugin_t*, clap_gui_resize_hints_t* hints);
    bool (*adjust_size)(const clap_plugin_t*, uint32_t* width, uint32_t* height);
    bool (*set_size)(const clap_plugin_t*, uint32_t width, uint32_t height);
    bool (*set_parent)(const clap_plugin_t*, const clap_window_t* window);
    bool (*set_transient)(const clap_plugin_t*, const clap_window_t* window);
    void (*suggest_title)(const clap_plugin_t*, const char* title);
    bool (*show)(const clap_plugin_t*);
    bool (*hide)(const clap_plugin_t*);
};

struct clap_host_gui_t {
    void (*resize_hints_changed)(const clap_host_t*);
    bool (*request_resize)(const clap_host_t*, uint32_t width, uint32_t height);
    bool (*request_show)(const clap_host_t*);
    bool (*request_hide)(const clap_host_t*);
    void (*closed)(const clap_host_t*, bool wasDestroyed);
};
