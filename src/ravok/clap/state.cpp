#include "ravok/clap/state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>

#include "ravok/clap/abi/preset_discovery.h"
#include "ravok/clap/clap_client.h"

namespace ravok {

namespace {

using LengthField = std::array<uint8_t, sizeof(uint32_t)>;

constexpr size_t kReadStepBytes = 4096;

/// Repeats a stream's `read` or `write` until all bytes have moved, or none do.
template <class Stream, class Move, class Byte>
bool moveAll(const Stream& stream, Move move, std::span<Byte> bytes) {
    while (!bytes.empty()) {
        const int64_t moved = move(&stream, bytes.data(), bytes.size());
        if (moved <= 0 || static_cast<uint64_t>(moved) > bytes.size()) return false;
        bytes = bytes.subspan(moved);
    }
    return true;
}

bool writeAll(const clap_ostream_t& stream, std::span<const uint8_t> bytes) {
    return moveAll(stream, stream.write, bytes);
}

bool readAll(const clap_istream_t& stream, std::span<uint8_t> bytes) {
    return moveAll(stream, stream.read, bytes);
}

std::optional<uint32_t> readLength(const clap_istream_t& stream) {
    LengthField field{};
    if (!readAll(stream, field)) return std::nullopt;
    return std::bit_cast<uint32_t>(field);
}

/// The decimal number at the start of the key.
std::optional<int> presetIndexOf(const PresetAddress& preset) {
    if (preset.locationKind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN || !preset.loadKey) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long index = std::strtol(preset.loadKey, &end, 10);
    if (end == preset.loadKey || index != static_cast<int>(index)) return std::nullopt;
    return static_cast<int>(index);
}

}  // namespace

bool CLAPState::save(const clap_ostream_t& stream) {
    const ScopedLock lock(lock_);
    Vec<uint8_t> chunk;
    presets_.writeStateChunk(chunk);
    if (chunk.size() > std::numeric_limits<uint32_t>::max()) return false;
    const auto length = std::bit_cast<LengthField>(static_cast<uint32_t>(chunk.size()));
    return writeAll(stream, length) && writeAll(stream, chunk);
}

bool CLAPState::load(const clap_istream_t& stream) {
    const ScopedLock lock(lock_);
    const std::optional<uint32_t> length = readLength(stream);
    if (!length) return false;
    if (*length == 0) return true;
    if (!readChunk(stream, *length) || !presets_.loadStateChunk(loadBuffer_)) return false;
    host_.notifyRequestParamRescan(CLAP_PARAM_RESCAN_VALUES);
    return true;
}

/// The length may be damaged, so the buffer grows only as bytes arrive.
bool CLAPState::readChunk(const clap_istream_t& stream, uint32_t length) {
    std::array<uint8_t, kReadStepBytes> step{};
    loadBuffer_.clear();
    while (loadBuffer_.size() < length) {
        const std::span bytes(step.data(), std::min(step.size(), length - loadBuffer_.size()));
        if (!readAll(stream, bytes)) return false;
        loadBuffer_.append(bytes);
    }
    return true;
}

bool CLAPState::loadPreset(const PresetAddress& preset) {
    const std::optional<int> index = presetIndexOf(preset);
    if (!index || !presets_.hasPreset(*index)) {
        host_.notifyPresetError(preset, 0, "Couldn't load preset");
        return false;
    }
    presets_.loadPresetFromHost(*index);
    host_.notifyPresetLoaded(preset);
    host_.notifyRequestParamRescan(CLAP_PARAM_RESCAN_VALUES);
    return true;
}

namespace {

bool plugin_state_save(const clap_plugin_t* plugin, const clap_ostream_t* stream) {
    return HostCall(plugin)->state().save(*stream);
}

bool plugin_state_load(const clap_plugin_t* plugin, const clap_istream_t* stream) {
    return HostCall(plugin)->state().load(*stream);
}

bool plugin_preset_load_from_location(const clap_plugin_t* plugin, uint32_t kind,
                                      const char* location, const char* key) {
    return HostCall(plugin)->state().loadPreset({kind, location, key});
}

}  // namespace

constinit const clap_plugin_state_t CLAPState::kStateExtension = {
    .save = plugin_state_save,
    .load = plugin_state_load,
};

constinit const clap_plugin_preset_load_t CLAPState::kPresetLoadExtension = {
    .from_location = plugin_preset_load_from_location,
};

}  // namespace ravok
