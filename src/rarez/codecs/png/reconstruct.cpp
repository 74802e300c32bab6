#include "rarez/codecs/png/reconstruct.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "flate/inflate_stream.h"
#include "rarez/codecs/png/filters.h"

namespace rarez::png {
namespace {

constexpr size_t kMaxDecodedSize = INT32_MAX;
constexpr size_t kSmallestRetry = size_t{32} << 10;
constexpr size_t kLargestToDouble = size_t{512} << 20;

/// The pixels that one pass of an interlaced picture holds.
struct Pass {
    uint32_t left, top, stepX, stepY;

    /// The pass as a picture of its own. One without pixels has no rows, and so no filter bytes.
    Header of(Header whole) const {
        whole.width = (whole.width + stepX - 1 - left) / stepX;
        whole.height = whole.width == 0 ? 0 : (whole.height + stepY - 1 - top) / stepY;
        return whole;
    }
};

constexpr Pass kWholePicture = {0, 0, 1, 1};
constexpr std::array<Pass, 7> kAdam7 = {{{0, 0, 8, 8},
                                         {4, 0, 8, 8},
                                         {0, 4, 4, 8},
                                         {2, 0, 4, 4},
                                         {0, 2, 2, 4},
                                         {1, 0, 2, 2},
                                         {0, 1, 1, 2}}};

std::span<const Pass> passesOf(const Header& header) {
    if (header.isInterlaced) return kAdam7;
    return {&kWholePicture, 1};
}

/// Works in place: each row moves down over the filter bytes, so that the rows end up adjoining.
bool pngdec_reconstruct_pass(const Header& pass, uint8_t* data) {
    const size_t rowSize = pass.rowSize();
    if (pass.depth < 8 && rowSize > pass.width) return false;
    const uint8_t* above = nullptr;
    for (size_t y = 0; y < pass.height; ++y) {
        const uint8_t* line = data + y * (rowSize + 1);
        uint8_t* row = data + y * rowSize;
        if (line[0] >= kFilterCount) return false;
        unfilterRow(Filter(line[0]), pass.filterUnit(), line + 1, above, {row, rowSize});
        above = row;
    }
    if (pass.depth == 16) swapSampleBytes({data, rowSize * pass.height});
    return true;
}

/// Spreads samples of 1, 2 or 4 bits, the highest first, over a byte each.
void unpackRow(const Header& pass, const uint8_t* row, uint8_t* target, size_t targetStep) {
    const int channels = pass.channels();
    const int depth = pass.depth;
    const unsigned mask = (1U << depth) - 1;
    const unsigned scale = pass.colourType == ColourType::palette ? 1 : pass.depthScale();
    size_t bit = 0;
    for (uint32_t x = 0; x < pass.width; ++x, target += targetStep) {
        for (int channel = 0; channel < channels; ++channel, bit += depth) {
            target[channel] = uint8_t((row[bit / 8] >> (8 - depth - bit % 8) & mask) * scale);
        }
    }
}

void scatterPass(const Pass& pass, const Header& shape, const uint8_t* rows,
                 DecodedPixels& picture) {
    const size_t pixelSize = pixelTypeSize(picture.type);
    const size_t step = pass.stepX * pixelSize;
    for (size_t y = 0; y < shape.height; ++y) {
        const uint8_t* row = rows + y * shape.rowSize();
        uint8_t* target = picture.row(pass.top + y * pass.stepY) + pass.left * pixelSize;
        if (shape.depth < 8) {
            unpackRow(shape, row, target, step);
            continue;
        }
        for (size_t x = 0; x < shape.width; ++x) {
            std::memcpy(target + x * step, row + x * pixelSize, pixelSize);
        }
    }
}

}  // namespace

size_t inflatedSize(const Header& header) {
    size_t size = 0;
    for (const Pass& pass : passesOf(header)) size += pass.of(header).filteredSize();
    return size;
}

bool fitsDecodingLimit(const pngdec_state& file, int requested) {
    const Header& header = file.header;
    const int channels = header.channels();
    const bool asksForAlpha =
        requested == channels + 1 && requested != 3 && header.colourType != ColourType::palette;
    const int channelsProduced = channels + (file.colourKey || asksForAlpha ? 1 : 0);
    const size_t sampleSize = header.depth == 16 ? 2 : 1;
    return size_t{header.width} * header.height * channelsProduced * sampleSize <= kMaxDecodedSize;
}

/// Twice as much, and at least 32 KiB; nothing beyond 1 GiB.
size_t nextInflateCapacity(size_t capacity) {
    return capacity > kLargestToDouble ? 0 : std::max(2 * capacity, kSmallestRetry);
}

Buffer<uint8_t> pngdec_inflate(std::span<const uint8_t> input, size_t guess, bool hasZlibHeader) {
    const int windowBits = hasZlibHeader ? flate::kZlibStream : flate::kRawStream;
    for (size_t capacity = guess;;) {
        auto output = Buffer<uint8_t>::allocate(capacity);
        if (!output) return {};
        const flate::UncompressOutcome outcome =
            flate::flate_uncompress(output.span(), input, windowBits, /*skipAdler=*/true);
        if (outcome.result == flate::Result::ok && output.resize(outcome.produced)) return output;
        capacity = nextInflateCapacity(capacity);
        if (outcome.result != flate::Result::bufferError || capacity == 0) return {};
    }
}

std::optional<DecodedPixels> pngdec_reconstruct(const Header& header, Buffer<uint8_t> inflated) {
    if (inflated.size() < inflatedSize(header)) return std::nullopt;
    const PixelType type =
        pixelTypeFor(header.channels(), header.depth == 16 ? Component::uint16 : Component::uint8);

    if (!header.isInterlaced && header.depth >= 8) {
        if (!pngdec_reconstruct_pass(header, inflated.data())) return std::nullopt;
        return DecodedPixels{std::move(inflated), type, header.width, header.height};
    }

    std::optional<DecodedPixels> picture =
        DecodedPixels::allocate(type, header.width, header.height);
    if (!picture) return std::nullopt;
    uint8_t* data = inflated.data();
    for (const Pass& pass : passesOf(header)) {
        const Header shape = pass.of(header);
        if (shape.height == 0) continue;
        if (!pngdec_reconstruct_pass(shape, data)) return std::nullopt;
        scatterPass(pass, shape, data, *picture);
        data += shape.filteredSize();
    }
    return picture;
}

}  // namespace rarez::png
