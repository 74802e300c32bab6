#pragma once

#include <cstdint>

#include "ravok/clap/abi/events.h"

// CLAP 1.2.2: from the entry record to an instance and its blocks of audio.
// The records in this folder cross the binary's boundary; layout.cpp pins every offset.

inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

inline constexpr int32_t CLAP_PROCESS_ERROR = 0;
inline constexpr int32_t CLAP_PROCESS_CONTINUE = 1;

struct clap_version_t {
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

inline constexpr clap_version_t CLAP_VERSION = {1, 2, 2};

struct clap_plugin_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    const char* const* features;  ///< ends with null
};

struct clap_host_t {
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    const void* (*get_extension)(const clap_host_t*, const char* id);
    void (*request_restart)(const clap_host_t*);
    void (*request_process)(const clap_host_t*);
    void (*request_callback)(const clap_host_t*);
};

struct clap_audio_buffer_t {
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    uint64_t constant_mask;
};

struct clap_process_t {
    int64_t steady_time;
    uint32_t frames_count;
    const clap_event_transport_t* transport;
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
};

struct clap_plugin_t {
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;
    bool (*init)(const clap_plugin_t*);
    void (*destroy)(const clap_plugin_t*);
    bool (*activate)(const clap_plugin_t*, double sampleRate, uint32_t minFrames,
                     uint32_t maxFrames);
    void (*deactivate)(const clap_plugin_t*);
    bool (*start_processing)(const clap_plugin_t*);
    void (*stop_processing)(const clap_plugin_t*);
    void (*reset)(const clap_plugin_t*);
    int32_t (*process)(const clap_plugin_t*, const clap_process_t* block);
    const void* (*get_extension)(const clap_plugin_t*, const char* id);
    void (*on_main_thread)(const clap_plugin_t*);
};

struct clap_plugin_factory_t {
    uint32_t (*get_plugin_count)(const clap_plugin_factory_t*);
    const clap_plugin_descriptor_t* (*get_plugin_descriptor)(const clap_plugin_factory_t*,
                                                             uint32_t index);
    const clap_plugin_t* (*create_plugin)(const clap_plugin_factory_t*, const clap_host_t* host,
                                          const char* pluginId);
};

struct clap_plugin_entry_t {
    clap_version_t clap_version;
    bool (*init)(const char* pluginPath);
    void (*deinit)();
    const void* (*get_factory)(const char* id);
};
