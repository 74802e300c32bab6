#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include "flate/deflate.h"
#include "rarez/codecs/png/chunk_writer.h"
#include "rarez/codecs/png/filters.h"
#include "rarez/codecs/png/format.h"
#include "rarez/codecs/png/png.h"

namespace rarez {
namespace png {
namespace {

constexpr int kDefaultLevel = 5;
constexpr size_t kMaxChunkLength = INT32_MAX;

/// Nothing for a picture that PNG cannot hold.
std::optional<Header> headerFor(const Image& image) {
    if (image.type == PixelType::none || !image.data || image.width < 1 || image.height < 1) {
        return std::nullopt;
    }
    const PixelTraits traits = traitsOf(image.type);
    if (traits.component == Component::float32 || traits.alpha == Alpha::premultiplied) {
        return std::nullopt;
    }
    constexpr std::array kColourTypes = {ColourType::gray, ColourType::grayAlpha, ColourType::rgb,
                                         ColourType::rgba};
    return Header{uint32_t(image.width), uint32_t(image.height), 8 * traits.componentSize(),
                  kColourTypes[traits.channels() - 1]};
}

/// The filters pair each byte with the same byte of other pixels, so the byte order of 16-bit
/// samples can be put right afterwards.
void pngenc_encode_line(const Image& image, const Header& header, int y, Filter filter,
                        std::span<uint8_t> line) {
    filterRow(filter, header.filterUnit(), image.row(y), y > 0 ? image.row(y - 1) : nullptr, line);
    if (header.depth == 16) swapSampleBytes(line);
}

/// The first filter that leaves the smallest differences. Uses `line` for its trials.
Filter chooseFilter(const Image& image, const Header& header, int y, std::span<uint8_t> line) {
    std::array<uint64_t, kFilterCount> scores{};
    for (int filter = 0; filter < kFilterCount; ++filter) {
        pngenc_encode_line(image, header, y, Filter(filter), line);
        scores[filter] = sumOfMagnitudes(line);
    }
    return Filter(std::min_element(scores.begin(), scores.end()) - scores.begin());
}

Buffer<uint8_t> filterAndCompress(const Image& image, const Header& header,
                                  std::optional<Filter> forcedFilter, int level) {
    auto filtered = Buffer<uint8_t>::allocate(header.filteredSize());
    if (!filtered) return {};
    for (int y = 0; y < image.height; ++y) {
        uint8_t* filterByte = &filtered[y * (header.rowSize() + 1)];
        const std::span line(filterByte + 1, header.rowSize());
        const Filter filter = forcedFilter ? *forcedFilter : chooseFilter(image, header, y, line);
        *filterByte = uint8_t(filter);
        pngenc_encode_line(image, header, y, filter, line);
    }

    flate::deflate_output_buffer compressed;
    const bool succeeded =
        flate::deflate_compress_mem_to_output(filtered.span(), flate::deflate_output_buffer_putter,
                                              &compressed, flate::deflateFlagsForLevel(level));
    return succeeded ? std::move(compressed.bytes) : Buffer<uint8_t>();
}

/// The whole file, or null.
Buffer<uint8_t> pngenc_write_to_memory(const Image& image, std::optional<Filter> forcedFilter,
                                       int level) {
    const std::optional<Header> header = headerFor(image);
    if (!header) return {};
    const Buffer<uint8_t> data = filterAndCompress(image, *header, forcedFilter, level);
    if (!data || data.size() > kMaxChunkLength) return {};

    auto file = Buffer<uint8_t>::allocate(kSignature.size() + 3 * kChunkOverhead + kHeaderLength +
                                          data.size());
    if (!file) return {};
    uint8_t* out = std::copy(kSignature.begin(), kSignature.end(), file.data());
    out = writeChunk(out, chunkType("IHDR"), headerBytes(*header));
    out = writeChunk(out, chunkType("IDAT"), data.span());
    writeChunk(out, chunkType("IEND"), {});
    return file;
}

}  // namespace
}  // namespace png

bool savePNG(const Image& image, IOStream& stream, int page, int flags) {
    if (page != 0) return false;
    const int levelField = flags & kSaveLevelMask;
    const Buffer<uint8_t> file = png::pngenc_write_to_memory(
        image, flags & kSaveUnfiltered ? std::optional(png::Filter::none) : std::nullopt,
        levelField == 0 ? png::kDefaultLevel : levelField - 1);
    return file && stream.write(file.span()) == file.size();
}

}  // namespace rarez
