#include "ravok/clap/ports.h"

#include <algorithm>

#include "ravok/clap/clap_client.h"
#include "ravok/client/text.h"

namespace ravok {

namespace {

/// The score of a configuration that cannot be chosen.
constexpr int kImpossible = -1;

uint32_t channelsOn(bool isInput, LegalIO io) {
    return isInput ? io.numInputs : io.numOutputs;
}

const char* portTypeOf(uint32_t channels) {
    switch (channels) {
        case 1: return CLAP_PORT_MONO;
        case 2: return CLAP_PORT_STEREO;
        default: return nullptr;
    }
}

}  // namespace

uint32_t CLAPPorts::audioPortCount(bool isInput) const {
    return (isInput ? client_.maxInputs() : client_.maxOutputs()) > 0 ? 1 : 0;
}

bool CLAPPorts::describeAudioPort(uint32_t index, bool isInput,
                                  clap_audio_port_info_t& info) const {
    if (index >= audioPortCount(isInput)) return false;
    info.id = index;
    copyText(isInput ? "Input" : "Output", info.name);
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    info.channel_count = channelsOn(isInput, channels_);
    info.port_type = portTypeOf(info.channel_count);
    info.in_place_pair = CLAP_INVALID_ID;
    return true;
}

uint32_t CLAPPorts::notePortCount(bool isInput) const {
    return (isInput ? client_.info().receivesMIDI : client_.info().sendsMIDI) ? 1 : 0;
}

bool CLAPPorts::describeNotePort(uint32_t index, bool isInput, clap_note_port_info_t& info) const {
    if (index >= notePortCount(isInput)) return false;
    info.id = index;
    info.supported_dialects = CLAP_NOTE_DIALECT_MIDI;
    info.preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
    copyText("Events", info.name);
    return true;
}

bool CLAPPorts::applyConfiguration(Requests requests) {
    const std::optional<LegalIO> match = bestMatch(requests);
    if (match) channels_ = *match;
    return match.has_value();
}

std::optional<LegalIO> CLAPPorts::bestMatch(Requests requests) const {
    std::optional<LegalIO> best;
    int bestScore = kImpossible;
    for (const LegalIO candidate : client_.legalIO()) {
        if (const int points = score(candidate, requests); points > bestScore) {
            best = candidate;
            bestScore = points;
        }
    }
    return best;
}

int CLAPPorts::score(LegalIO candidate, Requests requests) const {
    int points = 0;
    for (const clap_audio_port_configuration_request_t& request : requests) {
        if (request.port_index < audioPortCount(request.is_input)) {
            // A set of requests is taken whole or not at all: a configuration that would leave a
            // port with other channels than asked for cannot be the answer.
            if (request.channel_count != channelsOn(request.is_input, candidate)) {
                return kImpossible;
            }
            ++points;
        } else if (request.channel_count != 0) {
            return kImpossible;
        }
    }
    return points;
}

bool CLAPPorts::fit(const clap_process_t& block) const {
    const bool needsData = block.frames_count > 0;
    return sideFits(true, block.audio_inputs, block.audio_inputs_count, needsData) &&
           sideFits(false, block.audio_outputs, block.audio_outputs_count, needsData);
}

bool CLAPPorts::sideFits(bool isInput, const clap_audio_buffer_t* buffers, uint32_t count,
                         bool needsData) const {
    if (count != audioPortCount(isInput)) return false;
    if (count == 0) return true;

    const uint32_t channels = channelsOn(isInput, channels_);
    if (!buffers || buffers->channel_count != channels) return false;
    if (channels == 0 || !needsData) return true;
    float* const* data = buffers->data32;
    return data && std::count(data, data + channels, nullptr) == 0;
}

namespace {

using Request = clap_audio_port_configuration_request_t;

uint32_t plugin_audio_ports_count(const clap_plugin_t* plugin, bool isInput) {
    return HostCall(plugin)->ports().audioPortCount(isInput);
}

bool plugin_audio_ports_get(const clap_plugin_t* plugin, uint32_t index, bool isInput,
                            clap_audio_port_info_t* info) {
    return HostCall(plugin)->ports().describeAudioPort(index, isInput, *info);
}

bool plugin_conf_can_apply_config(const clap_plugin_t* plugin, const Request* requests,
                                  uint32_t count) {
    return HostCall(plugin)->ports().canApplyConfiguration({requests, count});
}

bool plugin_conf_apply_config(const clap_plugin_t* plugin, const Request* requests,
                              uint32_t count) {
    return HostCall(plugin)->ports().applyConfiguration({requests, count});
}

uint32_t plugin_note_ports_count(const clap_plugin_t* plugin, bool isInput) {
    return HostCall(plugin)->ports().notePortCount(isInput);
}

bool plugin_note_ports_get(const clap_plugin_t* plugin, uint32_t index, bool isInput,
                           clap_note_port_info_t* info) {
    return HostCall(plugin)->ports().describeNotePort(index, isInput, *info);
}

}  // namespace

constinit const clap_plugin_audio_ports_t CLAPPorts::kAudioPortsExtension = {
    .count = plugin_audio_ports_count,
    .get = plugin_audio_ports_get,
};

constinit const clap_plugin_configurable_audio_ports_t CLAPPorts::kConfigurationExtension = {
    .can_apply_configuration = plugin_conf_can_apply_config,
    .apply_configuration = plugin_conf_apply_config,
};

constinit const clap_plugin_note_ports_t CLAPPorts::kNotePortsExtension = {
    .count = plugin_note_ports_count,
    .get = plugin_note_ports_get,
};

}  // namespace ravok
