#include "rarez/codecs/png/chunks.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace rarez::png {
namespace {

constexpr uint32_t kMaxSamples = 1U << 30;
constexpr size_t kMaxCompressedSize = INT32_MAX;
constexpr uint32_t kPhysicalSizeLength = 9;
constexpr uint8_t kUnitMetre = 1;
constexpr float kInchesPerMetre = 39.37008F;

/// A decoder may ignore the chunks whose name starts with a small letter.
constexpr bool isAncillary(uint32_t type) {
    return (type >> 24 & ('a' ^ 'A')) != 0;
}

bool isSupported(const Header& header) {
    const bool isPalette = header.colourType == ColourType::palette;
    const auto isValidSide = [](uint32_t side) { return side >= 1 && side <= kMaxImageSide; };
    return isValidSide(header.width) && isValidSide(header.height) && header.channels() != 0 &&
           std::has_single_bit(unsigned(header.depth)) && header.depth <= (isPalette ? 8 : 16) &&
           header.height <= kMaxSamples / header.width / (isPalette ? 4 : header.channels());
}

/// Past the end of the stream, everything reads as zero.
class ChunkParser {
public:
    explicit ChunkParser(IOStream& stream) : stream_(stream) {}

    std::optional<pngdec_state> parse() {
        if (!pngdec_check_signature()) return std::nullopt;
        for (;;) {
            const uint32_t length = read32();
            const uint32_t type = read32();
            const bool isLast = type == chunkType("IEND") || (type == 0 && pngdec_eof());
            if (!isLast && !readChunk(type, length)) return std::nullopt;
            read32();  // the CRC
            if (isLast) break;
        }
        if (file_.compressed.empty()) return std::nullopt;
        return std::move(file_);
    }

private:
    bool readChunk(uint32_t type, uint32_t length) {
        const bool hasHeader = file_.header.width != 0;
        switch (type) {
            case chunkType("CgBI"): file_.isRawDeflate = true; return pngdec_skip(length);
            case chunkType("pHYs"): return readPhysicalSize(length);
            case chunkType("IHDR"): return !hasHeader && readHeader(length);
            case chunkType("PLTE"): return hasHeader && readPalette(length);
            case chunkType("tRNS"): return hasHeader && readTransparency(length);
            case chunkType("IDAT"): return hasHeader && readData(length);
            default: return hasHeader && isAncillary(type) && pngdec_skip(length);
        }
    }

    bool readHeader(uint32_t length) {
        Header& header = file_.header;
        header.width = read32();
        header.height = read32();
        header.depth = read8();
        header.colourType = ColourType(read8());
        const uint8_t compressionMethod = read8();
        const uint8_t filterMethod = read8();
        const uint8_t interlaceMethod = read8();
        header.isInterlaced = interlaceMethod == 1;
        return length == kHeaderLength && compressionMethod == 0 && filterMethod == 0 &&
               interlaceMethod <= 1 && isSupported(header);
    }

    bool readPalette(uint32_t length) {
        Palette& palette = file_.palette;
        if (length % 3 != 0 || length / 3 > palette.entries.size()) return false;
        palette.length = length / 3;
        for (auto& entry : std::span(palette.entries).first(palette.length)) {
            entry = {read8(), read8(), read8(), UINT8_MAX};
        }
        return true;
    }

    bool readTransparency(uint32_t length) {
        if (!file_.compressed.empty()) return false;
        return hasPalette() ? readPaletteAlpha(length) : readColourKey(length);
    }

    bool readPaletteAlpha(uint32_t length) {
        Palette& palette = file_.palette;
        if (palette.length == 0 || length > palette.length) return false;
        for (auto& entry : std::span(palette.entries).first(length)) entry[3] = read8();
        palette.hasAlpha = true;
        return true;
    }

    bool readColourKey(uint32_t length) {
        const Header& header = file_.header;
        const size_t channels = header.channels();
        const bool hasAlpha = channels % 2 == 0;
        if (hasAlpha || length != 2 * channels) return false;
        for (uint16_t& sample : std::span(file_.colourKey.emplace()).first(channels)) {
            sample = readBigEndian16(readBytes<2>().data());
            if (header.depth < 16) sample = uint8_t(sample * header.depthScale());
        }
        return true;
    }

    bool readPhysicalSize(uint32_t length) {
        if (length != kPhysicalSizeLength) return pngdec_skip(length);
        const auto horizontal = float(read32());
        const auto vertical = float(read32());
        file_.pixelAspectRatio = vertical != 0.0F ? horizontal / vertical : kUnknown;
        file_.verticalDPI = read8() == kUnitMetre ? vertical / kInchesPerMetre : kUnknown;
        return true;
    }

    bool readData(uint32_t length) {
        if (hasPalette() && file_.palette.length == 0) return false;
        Buffer<uint8_t>& compressed = file_.compressed;
        return compressed.size() + length <= kMaxCompressedSize && compressed.extend(length) &&
               pngdec_read(compressed.span().last(length)) == length;
    }

    bool hasPalette() const { return file_.header.colourType == ColourType::palette; }

    bool pngdec_check_signature() { return readBytes<kSignature.size()>() == kSignature; }

    size_t pngdec_read(std::span<uint8_t> bytes) { return stream_.read(bytes); }

    /// A chunk that reaches beyond the end of the stream ends with it.
    bool pngdec_skip(uint32_t length) {
        return stream_.seek(length, SeekOrigin::current) || stream_.seek(0, SeekOrigin::end);
    }

    bool pngdec_eof() const { return stream_.eof(); }

    template <size_t Count>
    std::array<uint8_t, Count> readBytes() {
        std::array<uint8_t, Count> bytes{};
        pngdec_read(bytes);
        return bytes;
    }
    uint8_t read8() { return readBytes<1>()[0]; }
    uint32_t read32() { return readBigEndian32(readBytes<4>().data()); }

    IOStream& stream_;
    pngdec_state file_;
};

}  // namespace

std::optional<pngdec_state> pngdec_parse(IOStream& stream) {
    return ChunkParser(stream).parse();
}

}  // namespace rarez::png
