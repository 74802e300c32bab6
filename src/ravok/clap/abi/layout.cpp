// The size of every CLAP record and the offset of every field, the same on x86-64 and arm64.
// A test host built on these declarations could not notice a wrong one; the compiler does.

#include <cstddef>

#include "ravok/clap/abi/events.h"
#include "ravok/clap/abi/extensions.h"
#include "ravok/clap/abi/plugin.h"
#include "ravok/clap/abi/preset_discovery.h"

#define AT(offset, field) (offsetof(Record, field) == (offset))

#define PIN(Type, size, ...)                                 \
    static_assert([] {                                       \
        using Record = Type;                                 \
        return sizeof(Record) == (size) && all(__VA_ARGS__); \
    }())

namespace {

constexpr bool all(auto... conditions) {
    return (conditions && ...);
}

// Entry, factory, instance.
PIN(clap_version_t, 12, AT(0, major), AT(4, minor), AT(8, revision));
PIN(clap_plugin_entry_t, 40, AT(0, clap_version), AT(16, init), AT(24, deinit),
    AT(32, get_factory));
PIN(clap_plugin_factory_t, 24, AT(0, get_plugin_count), AT(8, get_plugin_descriptor),
    AT(16, create_plugin));
PIN(clap_plugin_descriptor_t, 88, AT(0, clap_version), AT(16, id), AT(24, name), AT(32, vendor),
    AT(40, url), AT(48, manual_url), AT(56, support_url), AT(64, version), AT(72, description),
    AT(80, features));
PIN(clap_host_t, 88, AT(0, clap_version), AT(16, host_data), AT(24, name), AT(32, vendor),
    AT(40, url), AT(48, version), AT(56, get_extension), AT(64, request_restart),
    AT(72, request_process), AT(80, request_callback));
PIN(clap_plugin_t, 96, AT(0, desc), AT(8, plugin_data), AT(16, init), AT(24, destroy),
    AT(32, activate), AT(40, deactivate), AT(48, start_processing), AT(56, stop_processing),
    AT(64, reset), AT(72, process), AT(80, get_extension), AT(88, on_main_thread));

// Audio and events.
PIN(clap_process_t, 64, AT(0, steady_time), AT(8, frames_count), AT(16, transport),
    AT(24, audio_inputs), AT(32, audio_outputs), AT(40, audio_inputs_count),
    AT(44, audio_outputs_count), AT(48, in_events), AT(56, out_events));
PIN(clap_audio_buffer_t, 32, AT(0, data32), AT(8, data64), AT(16, channel_count), AT(20, latency),
    AT(24, constant_mask));
PIN(clap_input_events_t, 24, AT(0, ctx), AT(8, size), AT(16, get));
PIN(clap_output_events_t, 16, AT(0, ctx), AT(8, try_push));
PIN(clap_event_header_t, 16, AT(0, size), AT(4, time), AT(8, space_id), AT(10, type),
    AT(12, flags));
PIN(clap_event_note_t, 40, AT(0, header), AT(16, note_id), AT(20, port_index), AT(22, channel),
    AT(24, key), AT(32, velocity));
PIN(clap_event_param_value_t, 56, AT(0, header), AT(16, param_id), AT(24, cookie), AT(32, note_id),
    AT(36, port_index), AT(38, channel), AT(40, key), AT(48, value));
PIN(clap_event_param_gesture_t, 20, AT(0, header), AT(16, param_id));
PIN(clap_event_transport_t, 104, AT(0, header), AT(16, flags), AT(24, song_pos_beats),
    AT(32, song_pos_seconds), AT(40, tempo), AT(48, tempo_inc), AT(56, loop_start_beats),
    AT(64, loop_end_beats), AT(72, loop_start_seconds), AT(80, loop_end_seconds), AT(88, bar_start),
    AT(96, bar_number), AT(100, tsig_num), AT(102, tsig_denom));
PIN(clap_event_midi_t, 24, AT(0, header), AT(16, port_index), AT(18, data));

// Parameters, state, presets.
PIN(clap_param_info_t, 1320, AT(0, id), AT(4, flags), AT(8, cookie), AT(16, name), AT(272, module),
    AT(1296, min_value), AT(1304, max_value), AT(1312, default_value));
PIN(clap_plugin_params_t, 48, AT(0, count), AT(8, get_info), AT(16, get_value),
    AT(24, value_to_text), AT(32, text_to_value), AT(40, flush));
PIN(clap_host_params_t, 24, AT(0, rescan), AT(8, clear), AT(16, request_flush));
PIN(clap_istream_t, 16, AT(0, ctx), AT(8, read));
PIN(clap_ostream_t, 16, AT(0, ctx), AT(8, write));
PIN(clap_plugin_state_t, 16, AT(0, save), AT(8, load));
PIN(clap_plugin_preset_load_t, 8, AT(0, from_location));
PIN(clap_host_preset_load_t, 16, AT(0, on_error), AT(8, loaded));

// Ports, latency, tail.
PIN(clap_audio_port_info_t, 288, AT(0, id), AT(4, name), AT(260, flags), AT(264, channel_count),
    AT(272, port_type), AT(280, in_place_pair));
PIN(clap_plugin_audio_ports_t, 16, AT(0, count), AT(8, get));
PIN(clap_audio_port_configuration_request_t, 32, AT(0, is_input), AT(4, port_index),
    AT(8, channel_count), AT(16, port_type), AT(24, port_details));
PIN(clap_plugin_configurable_audio_ports_t, 16, AT(0, can_apply_configuration),
    AT(8, apply_configuration));
PIN(clap_note_port_info_t, 268, AT(0, id), AT(4, supported_dialects), AT(8, preferred_dialect),
    AT(12, name));
PIN(clap_plugin_note_ports_t, 16, AT(0, count), AT(8, get));
PIN(clap_plugin_latency_t, 8, AT(0, get));
PIN(clap_host_latency_t, 8, AT(0, changed));
PIN(clap_plugin_tail_t, 8, AT(0, get));
PIN(clap_host_tail_t, 8, AT(0, changed));

// Editor.
PIN(clap_window_t, 16, AT(0, api), AT(8, ptr));
PIN(clap_gui_resize_hints_t, 12, AT(0, can_resize_horizontally), AT(1, can_resize_vertically),
    AT(2, preserve_aspect_ratio), AT(4, aspect_ratio_width), AT(8, aspect_ratio_height));
PIN(clap_plugin_gui_t, 120, AT(0, is_api_supported), AT(8, get_preferred_api), AT(16, create),
    AT(24, destroy), AT(32, set_scale), AT(40, get_size), AT(48, can_resize),
    AT(56, get_resize_hints), AT(64, adjust_size), AT(72, set_size), AT(80, set_parent),
    AT(88, set_transient), AT(96, suggest_title), AT(104, show), AT(112, hide));
PIN(clap_host_gui_t, 40, AT(0, resize_hints_changed), AT(8, request_resize), AT(16, request_show),
    AT(24, request_hide), AT(32, closed));

// Preset discovery.
PIN(clap_preset_discovery_factory_t, 24, AT(0, count), AT(8, get_descriptor), AT(16, create));
PIN(clap_preset_discovery_provider_descriptor_t, 40, AT(0, clap_version), AT(16, id), AT(24, name),
    AT(32, vendor));
PIN(clap_preset_discovery_provider_t, 48, AT(0, desc), AT(8, provider_data), AT(16, init),
    AT(24, destroy), AT(32, get_metadata), AT(40, get_extension));
PIN(clap_preset_discovery_indexer_t, 88, AT(0, clap_version), AT(16, name), AT(24, vendor),
    AT(32, url), AT(40, version), AT(48, indexer_data), AT(56, declare_filetype),
    AT(64, declare_location), AT(72, declare_soundpack), AT(80, get_extension));
PIN(clap_preset_discovery_filetype_t, 24, AT(0, name), AT(8, description), AT(16, file_extension));
PIN(clap_preset_discovery_location_t, 32, AT(0, flags), AT(8, name), AT(16, kind),
    AT(24, location));
PIN(clap_preset_discovery_metadata_receiver_t, 88, AT(0, receiver_data), AT(8, on_error),
    AT(16, begin_preset), AT(24, add_plugin_id), AT(32, set_soundpack_id), AT(40, set_flags),
    AT(48, add_creator), AT(56, set_description), AT(64, set_timestamps), AT(72, add_feature),
    AT(80, add_extra_info));
PIN(clap_universal_plugin_id_t, 16, AT(0, abi), AT(8, id));

}  // namespace
