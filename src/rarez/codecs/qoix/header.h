#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "rarez/codecs/qoix/qoix.h"

namespace rarez::qoix {

/// What one codec accepts of a header.
struct CodecLimits {
    uint8_t bitDepth;
    uint8_t minChannels, maxChannels;
    uint8_t minVersion, maxVersion;
    uint8_t maxAlphaMode;
    size_t minFileSize;
};

/// Copies the header into `desc`, and answers whether the codec takes it. Sets the pitch of
/// `channels` (0 for the header's count) when it does.
bool acceptHeader(std::span<const uint8_t> file, qoi_desc& desc, const CodecLimits& limits,
                  int channels);

/// Room for the decoded rows, of the type that the header and the channel count make.
std::optional<DecodedPixels> allocateOutput(const qoi_desc& desc, int channels);

/// For the codecs that make only the header's channels: the output, if the header and the
/// request suit `limits`.
std::optional<DecodedPixels> startHeaderChannels(std::span<const uint8_t> file, qoi_desc& desc,
                                                 const CodecLimits& limits, int channels);

/// Predicts from the left, the upper and the upper left neighbour: the one of the first two on
/// the side of a vertical or horizontal edge, else the plane through all three, clamped.
constexpr int medianEdge(int left, int above, int aboveLeft, int maximum) {
    const int low = std::min(left, above);
    const int high = std::max(left, above);
    if (aboveLeft >= high) return low;
    if (aboveLeft <= low) return high;
    return std::clamp(left + above - aboveLeft, 0, maximum);
}

/// A 10-bit sample in 16 bits, its top bits repeated below it so that 1023 becomes 65535.
constexpr uint16_t widen10(uint32_t value) {
    return uint16_t((value << 6) + (value >> 4));
}

inline constexpr uint32_t kMax10 = 1023;

}  // namespace rarez::qoix
