#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ravok/core/vec.h"

namespace ravok {

class Client;

struct Preset {
    std::string name;
    Vec<float> values;  ///< normalised; parameters beyond the last take their defaults
    Vec<uint8_t> extraState;
};

/// A client's presets and the index of the current one. It also turns the client's whole state
/// into bytes and back. For the host's main thread.
class PresetBank {
public:
    PresetBank(Client& client, Vec<Preset> presets);

    std::span<const Preset> presets() const { return presets_.span(); }
    int currentIndex() const { return currentIndex_; }
    bool hasPreset(int index) const;

    /// Applies a preset; an index without one does nothing. The preset that is left keeps the
    /// user's changes, whereas loading the current one again discards them.
    void loadPresetFromHost(int index);

    /// Appends the present state, which need not be that of any preset.
    void writeStateChunk(Vec<uint8_t>& bytes) const;
    /// A chunk that is refused changes nothing.
    [[nodiscard]] bool loadStateChunk(std::span<const uint8_t> bytes);

private:
    Vec<float> presentValues() const;
    Vec<uint8_t> presentExtraState() const;

    Client& client_;
    Vec<Preset> presets_;
    int currentIndex_ = 0;
};

}  // namespace ravok
