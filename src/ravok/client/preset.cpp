#include "ravok/client/preset.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ravok/client/client.h"
#include "ravok/client/state_chunk.h"

namespace ravok {

PresetBank::PresetBank(Client& client, Vec<Preset> presets)
    : client_(client), presets_(std::move(presets)) {}

bool PresetBank::hasPreset(int index) const {
    return index >= 0 && static_cast<size_t>(index) < presets_.size();
}

void PresetBank::loadPresetFromHost(int index) {
    if (!hasPreset(index)) return;
    if (index != currentIndex_) {
        presets_[currentIndex_].values = presentValues();
        presets_[currentIndex_].extraState = presentExtraState();
    }

    const Preset& preset = presets_[index];
    const auto parameters = client_.params();
    for (size_t i = 0; i < parameters.size(); ++i) {
        Parameter& parameter = *parameters[i];
        parameter.setFromHost(i < preset.values.size() ? preset.values[i]
                                                       : parameter.getNormalizedDefault());
    }
    client_.loadState(preset.extraState);
    currentIndex_ = index;
}

void PresetBank::writeStateChunk(Vec<uint8_t>& bytes) const {
    const Vec<uint8_t> extraState = presentExtraState();
    encodeStateChunk({currentIndex_, presentValues(), extraState.span()},
                     client_.info().publicVersion, bytes);
}

bool PresetBank::loadStateChunk(std::span<const uint8_t> bytes) {
    const std::optional<StateChunk> chunk = decodeStateChunk(bytes);
    if (!chunk || !hasPreset(chunk->currentPreset)) return false;
    // The extra state goes first, since it is the last thing that can be refused.
    if (chunk->extraState && !client_.loadState(*chunk->extraState)) return false;

    currentIndex_ = chunk->currentPreset;
    const auto parameters = client_.params();
    const size_t count = std::min(parameters.size(), chunk->values.size());
    for (size_t i = 0; i < count; ++i) parameters[i]->setFromHost(chunk->values[i]);
    return true;
}

Vec<float> PresetBank::presentValues() const {
    Vec<float> values;
    for (const Owned<Parameter>& parameter : client_.params()) {
        values.pushBack(static_cast<float>(parameter->getNormalized()));
    }
    return values;
}

Vec<uint8_t> PresetBank::presentExtraState() const {
    Vec<uint8_t> state;
    client_.saveState(state);
    return state;
}

}  // namespace ravok
