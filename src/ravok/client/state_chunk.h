#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "ravok/client/plugin_info.h"
#include "ravok/core/vec.h"

namespace ravok {

/// A plug-in's whole state, as hosts keep it in their projects. Every field of the encoding has
/// 32 bits, and all but the first are little-endian:
///
///     magic 0B 20 BA 92 | chunk version | reserved | plug-in version | current preset |
///     value count | values as floats | extra-state length | extra-state bytes
///
/// Chunk version 0 ends after the values.
struct StateChunk {
    int32_t currentPreset = 0;
    Vec<float> values;  ///< normalised, in the parameters' order
    std::optional<std::span<const uint8_t>> extraState;
};

/// Appends the chunk to `bytes`, in the newest version.
void encodeStateChunk(const StateChunk& chunk, PluginVersion pluginVersion, Vec<uint8_t>& bytes);

/// Nothing when `bytes` do not start with a whole chunk of a known version.
/// The result's extra state points into `bytes`.
std::optional<StateChunk> decodeStateChunk(std::span<const uint8_t> bytes);

}  // namespace ravok
