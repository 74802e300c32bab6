#pragma once

#include <cstdint>

#include "ravok/clap/abi/extensions.h"
#include "ravok/clap/clap_host.h"
#include "ravok/client/preset.h"
#include "ravok/core/mutex.h"
#include "ravok/core/vec.h"

namespace ravok {

/// "clap.state" and "clap.preset-load"; for the main thread.
/// A saved state is the state chunk behind its length, an unsigned little-endian 32-bit number.
class CLAPState {
public:
    static const clap_plugin_state_t kStateExtension;
    static const clap_plugin_preset_load_t kPresetLoadExtension;

    CLAPState(PresetBank& presets, const CLAPHost& host) : presets_(presets), host_(host) {}

    bool save(const clap_ostream_t& stream);
    /// A state that is refused changes nothing.
    bool load(const clap_istream_t& stream);
    /// Loads a factory preset by the key that preset discovery gave it.
    bool loadPreset(const PresetAddress& preset);

private:
    bool readChunk(const clap_istream_t& stream, uint32_t length);

    PresetBank& presets_;
    const CLAPHost& host_;
    UncheckedMutex lock_;
    Vec<uint8_t> loadBuffer_;
};

}  // namespace ravok
