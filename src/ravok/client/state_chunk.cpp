#include "ravok/client/state_chunk.h"

#include <array>
#include <bit>
#include <cstring>

namespace ravok {

namespace {

static_assert(std::endian::native == std::endian::little, "fields are copied as they lie");

using Field = std::array<uint8_t, 4>;

constexpr Field kMagic = {0x0B, 0x20, 0xBA, 0x92};
constexpr int32_t kVersionWithoutExtraState = 0;
constexpr int32_t kNewestVersion = 1;

template <class T>
void writeField(Vec<uint8_t>& bytes, T value) {
    bytes.append(std::bit_cast<Field>(value));
}

void writeInteger(Vec<uint8_t>& bytes, int32_t value) {
    writeField(bytes, value);
}

/// Takes one field from the front of `bytes`; false when too few are left.
template <class T>
bool readField(std::span<const uint8_t>& bytes, T& value) {
    static_assert(sizeof(T) == sizeof(Field));
    if (bytes.size() < sizeof(T)) return false;
    std::memcpy(&value, bytes.data(), sizeof(T));
    bytes = bytes.subspan(sizeof(T));
    return true;
}

/// Returns the chunk version.
std::optional<int32_t> checkChunkHeader(std::span<const uint8_t>& bytes) {
    struct {
        Field magic;
        int32_t version, reserved, pluginVersion;
    } header{};
    const bool whole = readField(bytes, header.magic) && readField(bytes, header.version) &&
                       readField(bytes, header.reserved) && readField(bytes, header.pluginVersion);
    if (!whole || header.magic != kMagic || header.version > kNewestVersion) return std::nullopt;
    return header.version;
}

/// The values.
bool loadChunkV1(std::span<const uint8_t>& bytes, StateChunk& chunk) {
    int32_t count = 0;
    if (!readField(bytes, count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!readField(bytes, chunk.values.pushBack(0.0F))) return false;
    }
    return true;
}

/// The values and the extra state.
bool loadChunkV2(std::span<const uint8_t>& bytes, StateChunk& chunk) {
    int32_t length = 0;
    if (!loadChunkV1(bytes, chunk) || !readField(bytes, length)) return false;
    if (length < 0 || static_cast<size_t>(length) > bytes.size()) return false;
    chunk.extraState = bytes.first(length);
    return true;
}

}  // namespace

void encodeStateChunk(const StateChunk& chunk, PluginVersion pluginVersion, Vec<uint8_t>& bytes) {
    writeField(bytes, kMagic);
    writeInteger(bytes, kNewestVersion);
    writeInteger(bytes, 0);
    writeInteger(bytes,
                 (pluginVersion.major << 16) + (pluginVersion.minor << 8) + pluginVersion.patch);
    writeInteger(bytes, chunk.currentPreset);

    writeInteger(bytes, static_cast<int32_t>(chunk.values.size()));
    for (const float value : chunk.values) writeField(bytes, value);

    const auto extraState = chunk.extraState.value_or(std::span<const uint8_t>());
    writeInteger(bytes, static_cast<int32_t>(extraState.size()));
    bytes.append(extraState);
}

std::optional<StateChunk> decodeStateChunk(std::span<const uint8_t> bytes) {
    StateChunk chunk;
    const std::optional<int32_t> version = checkChunkHeader(bytes);
    if (!version || !readField(bytes, chunk.currentPreset)) return std::nullopt;
    const auto loadBody = *version == kVersionWithoutExtraState ? loadChunkV1 : loadChunkV2;
    if (!loadBody(bytes, chunk)) return std::nullopt;
    return chunk;
}

}  // namespace ravok
