#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "rarez/arithmetic.h"
#include "rarez/codecs/sqz/colour.h"
#include "rarez/codecs/sqz/sqz.h"
#include "rarez/codecs/sqz/subband.h"
#include "rarez/codecs/sqz/wavelet.h"
#include "rarez/loader.h"

namespace rarez {
namespace sqz {
namespace {

constexpr uint8_t kMagic = 0xA5;
constexpr size_t kHeaderSize = 6;
constexpr uint64_t kMinSide = 8;
constexpr uint64_t kMaxSide = 65535;
constexpr size_t kMaxLevels = 8;
constexpr size_t kMaxPlanes = 3;
constexpr size_t kBands = 4;
/// Level L has a low band and three high ones; every finer level has the three high ones.
constexpr size_t kMaxSubbands = kMaxPlanes * (3 * kMaxLevels + 1);

constexpr std::array<uint64_t, 4> SQZ_number_of_planes = {1, 3, 3, 3};

enum Band { LL, HL, LH, HH };

/// The cycle in which each subband starts, by colour mode, plane, level slot (0 the coarsest)
/// and band: coarser levels first, the low band before the mixed ones before HH, and chroma a
/// cycle after luma. The chroma delay bit adds one more cycle to planes 1 and 2.
constexpr auto SQZ_schedule = [] {
    std::array<std::array<std::array<std::array<uint8_t, kBands>, kMaxLevels>, kMaxPlanes>, 4>
        table{};
    for (size_t mode = 0; mode < 4; ++mode) {
        for (size_t plane = 0; plane < SQZ_number_of_planes[mode]; ++plane) {
            for (size_t slot = 0; slot < kMaxLevels; ++slot) {
                for (size_t band = slot == 0 ? LL : HL; band < kBands; ++band) {
                    const size_t delay = band == LL ? 0 : band == HH ? 2 : 1;
                    table[mode][plane][slot][band] = uint8_t(slot + delay + (plane > 0 ? 1 : 0));
                }
            }
        }
    }
    return table;
}();

/// Reads and checks the header; a result other than `kSqzDecoded` refuses it.
int readHeader(BitReader& bits, SQZ_image_descriptor_t& descriptor) {
    if (!bits.has(kHeaderSize * 8 + 1)) return kSqzBadArguments;
    if (bits.read(8) != kMagic) return kSqzBadHeader;
    const uint64_t width = bits.read(16) + 1;
    const uint64_t height = bits.read(16) + 1;
    const uint32_t mode = bits.read(2);
    const uint64_t levels = bits.read(3) + 1;
    const uint32_t order = bits.read(2);
    const bool chromaDelay = bits.read(1) == 1;
    const uint64_t shorter = std::min(width, height);
    if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide ||
        levels > uint64_t(std::bit_width(shorter) - 1) - 2) {
        return kSqzBadHeader;
    }
    descriptor = {ColourMode(mode), ScanOrder(order),           width,      height,
                  levels,           SQZ_number_of_planes[mode], chromaDelay};
    return kSqzDecoded;
}

/// The coefficient planes and the subbands that tile them.
struct SQZ_context_t {
    SQZ_image_descriptor_t image;
    Buffer<int16_t> planes;
    std::array<SQZ_dwt_subband_t, kMaxSubbands> subbands{};
    size_t subbandCount = 0;
    SQZ_scan_context_t scan{};

    size_t planeSize() const { return image.width * image.height; }
};

/// Lays out the subbands in the order that a cycle visits them: plane 0 level by level from the
/// coarsest, then the chroma planes of each band in turn.
void layOutSubbands(SQZ_context_t& context) {
    const SQZ_image_descriptor_t& image = context.image;
    const auto add = [&](size_t plane, size_t slot, Band band) {
        const size_t level = image.levels - slot;
        const WaveletRegion region = waveletRegion(
            context.planes.data() + plane * context.planeSize(), image.width, image.height, level);
        const size_t lowWidth = ceilDiv<size_t>(region.width, 2);
        const size_t lowHeight = ceilDiv<size_t>(region.height, 2);
        const bool isHighColumn = band == HL || band == HH;
        const bool isHighRow = band == LH || band == HH;
        SQZ_dwt_subband_t& s = context.subbands[context.subbandCount++];
        s.origin = region.origin + (isHighRow ? region.rowStep : 0) + (isHighColumn ? lowWidth : 0);
        s.width = uint32_t(isHighColumn ? region.width / 2 : lowWidth);
        s.height = uint32_t(isHighRow ? region.height / 2 : lowHeight);
        s.stride = 2 * region.rowStep;
        s.startCycle = SQZ_schedule[size_t(image.colourMode)][plane][slot][band] +
                       (plane > 0 && image.chromaDelay ? 1 : 0);
    };
    for (size_t slot = 0; slot < image.levels; ++slot) {
        for (int band = slot == 0 ? LL : HL; band <= HH; ++band) add(0, slot, Band(band));
    }
    for (size_t slot = 0; slot < image.levels && image.planes > 1; ++slot) {
        for (int band = slot == 0 ? LL : HL; band <= HH; ++band) {
            for (size_t plane = 1; plane < image.planes; ++plane) add(plane, slot, Band(band));
        }
    }
}

/// Decodes bit planes, cycle after cycle, until the data or the subbands are exhausted. Each
/// subband decodes a plane a cycle from its start, so none has work after the last start plus
/// the largest count of planes; the bound holds even should a subband fail to finish.
int SQZ_schedule_task(SQZ_context_t& context, BitReader& bits) {
    constexpr int kLastStart = int(kMaxLevels - 1) + 2 + 2;
    constexpr int kMaxBitPlanes = 15;
    const std::span<SQZ_dwt_subband_t> subbands(context.subbands.data(), context.subbandCount);
    for (int cycle = 0; cycle <= kLastStart + kMaxBitPlanes && bits.has(1); ++cycle) {
        bool isComplete = true;
        for (SQZ_dwt_subband_t& subband : subbands) {
            if (cycle < subband.startCycle) {
                isComplete = false;
                continue;
            }
            if (cycle == subband.startCycle) {
                const int result =
                    SQZ_decode_init_subband(subband, context.scan, context.image.scanOrder, bits);
                if (result != 0) return result;
                if (!SQZ_decode_bitplane(subband, bits)) return kSqzDecoded;
            } else if (subband.currentPlane != 0 && !SQZ_decode_bitplane(subband, bits)) {
                return kSqzDecoded;
            }
            if (subband.currentPlane != 0) isComplete = false;
        }
        if (isComplete) break;
    }
    return kSqzDecoded;
}

/// From sign and magnitude to two's complement.
void toTwosComplement(std::span<int16_t> coefficients) {
    for (int16_t& c : coefficients) {
        const auto magnitude = int16_t(c >> 1);
        c = (c & 1) != 0 ? int16_t(-magnitude) : magnitude;
    }
}

int decodeInto(SQZ_context_t& context, BitReader& bits, uint8_t* destination, size_t pitch) {
    const SQZ_image_descriptor_t& image = context.image;
    context.planes = Buffer<int16_t>::allocateZeroed(image.planes * context.planeSize());
    if (!context.planes) return kSqzOutOfMemory;
    layOutSubbands(context);
    if (const int result = SQZ_schedule_task(context, bits); result != kSqzDecoded) {
        return result;
    }
    SQZ_decode_round_coefficients({context.subbands.data(), context.subbandCount});
    toTwosComplement(context.planes.span());
    for (size_t plane = 0; plane < image.planes; ++plane) {
        if (!SQZ_idwt(context.planes.data() + plane * context.planeSize(), image.width,
                      image.height, image.levels)) {
            return kSqzOutOfMemory;
        }
    }
    SQZ_color_process(image.colourMode, context.planes.data(), context.planeSize(), image.width,
                      image.height, destination, pitch);
    return kSqzDecoded;
}

}  // namespace

int SQZ_decode(std::span<const uint8_t> source, uint8_t* destination, size_t pitch,
               uint64_t& destinationSize, SQZ_image_descriptor_t* descriptor) {
    if (source.data() == nullptr || (destination == nullptr && destinationSize != 0)) {
        return kSqzBadArguments;
    }
    BitReader bits(source);
    SQZ_image_descriptor_t image;
    if (const int result = readHeader(bits, image); result != kSqzDecoded) return result;
    if (descriptor) *descriptor = image;
    const uint64_t needed = image.width * image.height * image.planes;
    if (destinationSize < needed) {
        destinationSize = needed;
        return kSqzDestinationTooSmall;
    }
    // The planes and the subbands' lists free themselves with the context.
    SQZ_context_t context;
    context.image = image;
    return decodeInto(context, bits, destination, pitch);
}

}  // namespace sqz

void loadSQZ(Image& image, IOStream& stream, int flags) {
    const Buffer<uint8_t> file = readWholeStream(image, stream);
    if (!file) return;
    sqz::SQZ_image_descriptor_t descriptor;
    uint64_t size = 0;
    if (sqz::SQZ_decode(file.span(), nullptr, 0, size, &descriptor) !=
        sqz::kSqzDestinationTooSmall) {
        image.fail(errors::kIOFailure);
        return;
    }
    if (size > kMaxImageBytes || descriptor.width > uint64_t{kMaxImageSide} ||
        descriptor.height > uint64_t{kMaxImageSide}) {
        image.fail(errors::kTooLarge);
        return;
    }
    const PixelType type = descriptor.planes == 1 ? PixelType::gray8 : PixelType::rgb8;
    std::optional<DecodedPixels> pixels =
        DecodedPixels::allocate(type, uint32_t(descriptor.width), uint32_t(descriptor.height));
    if (!pixels || sqz::SQZ_decode(file.span(), pixels->bytes.data(), pixels->pitch(), size,
                                   nullptr) != sqz::kSqzDecoded) {
        image.fail(errors::kIOFailure);
        return;
    }
    finishLoad(image, std::move(pixels), flags);
}

}  // namespace rarez
