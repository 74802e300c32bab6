#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "ravok/clap/abi/extensions.h"
#include "ravok/client/client.h"

namespace ravok {

/// "clap.audio-ports", "clap.configurable-audio-ports" and "clap.note-ports". Each side has one
/// audio port and one note port, or none where the client has no use for it.
/// For the main thread, which configures only while no audio is being processed.
class CLAPPorts {
public:
    using Requests = std::span<const clap_audio_port_configuration_request_t>;

    static const clap_plugin_audio_ports_t kAudioPortsExtension;
    static const clap_plugin_configurable_audio_ports_t kConfigurationExtension;
    static const clap_plugin_note_ports_t kNotePortsExtension;

    explicit CLAPPorts(const Client& client)
        : client_(client), channels_{client.maxInputs(), client.maxOutputs()} {}

    /// The channel counts in force; at first the client's largest.
    LegalIO channels() const { return channels_; }

    uint32_t audioPortCount(bool isInput) const;
    bool describeAudioPort(uint32_t index, bool isInput, clap_audio_port_info_t& info) const;
    uint32_t notePortCount(bool isInput) const;
    bool describeNotePort(uint32_t index, bool isInput, clap_note_port_info_t& info) const;

    bool canApplyConfiguration(Requests requests) const { return bestMatch(requests).has_value(); }
    bool applyConfiguration(Requests requests);

    /// Audio thread: whether the block has a 32-bit buffer for exactly each port's channels. A
    /// block without frames needs no buffers, only the right channel counts.
    bool fit(const clap_process_t& block) const;

private:
    /// The first legal configuration that meets the most requests, among those that meet all.
    std::optional<LegalIO> bestMatch(Requests requests) const;
    int score(LegalIO candidate, Requests requests) const;
    bool sideFits(bool isInput, const clap_audio_buffer_t* buffers, uint32_t count,
                  bool needsData) const;

    const Client& client_;
    LegalIO channels_;
};

}  // namespace ravok
