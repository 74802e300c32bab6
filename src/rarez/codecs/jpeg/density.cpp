#include "rarez/codecs/jpeg/density.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "rarez/io.h"

namespace rarez::jpeg {
namespace {

constexpr double kCentimetresPerInch = 100 / 39.37008;
constexpr double kDefaultExifDPI = 72;
/// An IFD chain that returns to an IFD already read, or runs longer than this, stops here.
constexpr size_t kMaxIfds = 16;

enum ResolutionUnit : uint16_t { kNoUnit = 1, kInch = 2, kCentimetre = 3 };

enum Tag : uint16_t {
    kXResolution = 0x011A,
    kYResolution = 0x011B,
    kResolutionUnit = 0x0128,
};

constexpr size_t kHeaderSize = 8;  ///< byte order, 42, offset of the first IFD
constexpr size_t kEntrySize = 12;  ///< tag, type, count, value or offset

/// A density that can stand in a record: positive and finite.
std::optional<double> usable(double value) {
    return value > 0 && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

/// Reads numbers in the byte order that the structure names, and refuses reads past its end.
class TiffReader {
public:
    TiffReader(std::span<const uint8_t> bytes, bool isBigEndian)
        : bytes_(bytes), isBigEndian_(isBigEndian) {}

    bool holds(size_t offset, size_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    uint16_t u16(size_t offset) const {
        const uint8_t* at = &bytes_[offset];
        return isBigEndian_ ? readBigEndian16(at) : readLittleEndian16(at);
    }
    uint32_t u32(size_t offset) const {
        const uint8_t* at = &bytes_[offset];
        return isBigEndian_ ? readBigEndian32(at) : readLittleEndian32(at);
    }

    /// A RATIONAL: two unsigned 32-bit numbers. Nothing when it lies outside.
    std::optional<double> rational(size_t offset) const {
        if (!holds(offset, 8)) return std::nullopt;
        return double(u32(offset)) / double(u32(offset + 4));
    }

private:
    std::span<const uint8_t> bytes_;
    bool isBigEndian_;
};

struct ExifResolution {
    std::optional<double> horizontal = kDefaultExifDPI;
    std::optional<double> vertical = kDefaultExifDPI;
    uint16_t unit = kInch;
};

bool readIfd(const TiffReader& tiff, size_t offset, ExifResolution& resolution, uint32_t& next) {
    if (!tiff.holds(offset, 2)) return false;
    const size_t count = tiff.u16(offset);
    const size_t entries = offset + 2;
    if (!tiff.holds(entries, count * kEntrySize + 4)) return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = entries + i * kEntrySize;
        const uint16_t tag = tiff.u16(entry);
        const size_t value = entry + 8;
        if (tag == kXResolution || tag == kYResolution) {
            if (!tiff.holds(tiff.u32(value), 8)) return false;
            (tag == kXResolution ? resolution.horizontal : resolution.vertical) =
                usable(*tiff.rational(tiff.u32(value)));
        } else if (tag == kResolutionUnit) {
            resolution.unit = tiff.u16(value);
        }
    }
    next = tiff.u32(entries + count * kEntrySize);
    return true;
}

void store(const ExifResolution& resolution, Density& density) {
    if (resolution.unit != kInch && resolution.unit != kCentimetre) return;
    if (!resolution.vertical) return;
    const double vertical = *resolution.vertical;
    density.verticalDPI =
        float(resolution.unit == kCentimetre ? vertical * kCentimetresPerInch : vertical);
    if (resolution.horizontal) density.pixelAspectRatio = float(*resolution.horizontal / vertical);
}

}  // namespace

void readJfifDensity(int units, int horizontal, int vertical, Density& density) {
    constexpr int kAspectOnly = 0;
    constexpr int kDotsPerInch = 1;
    constexpr int kDotsPerCentimetre = 2;
    if (horizontal > 0 && vertical > 0) {
        density.pixelAspectRatio = float(double(horizontal) / double(vertical));
    }
    if (units == kAspectOnly) {
        density.verticalDPI = kUnknown;
    } else if (vertical > 0 && units == kDotsPerInch) {
        density.verticalDPI = float(vertical);
    } else if (vertical > 0 && units == kDotsPerCentimetre) {
        density.verticalDPI = float(vertical) * 100.0F / 39.37008F;
    }
}

bool readExifDensity(std::span<const uint8_t> bytes, Density& density) {
    constexpr uint16_t kTiffMagic = 42;
    if (bytes.size() < kHeaderSize) return false;
    const bool isBigEndian = bytes[0] == 'M' && bytes[1] == 'M';
    if (!isBigEndian && !(bytes[0] == 'I' && bytes[1] == 'I')) return false;
    const TiffReader tiff(bytes, isBigEndian);
    if (tiff.u16(2) != kTiffMagic) return false;

    uint32_t offset = tiff.u32(4);
    if (offset == 0) {
        density = {1.0F, float(kDefaultExifDPI)};
        return true;
    }
    ExifResolution resolution;
    std::array<uint32_t, kMaxIfds> visited{};
    for (size_t count = 0; offset != 0 && count < kMaxIfds; ++count) {
        if (std::find(visited.begin(), visited.begin() + count, offset) !=
            visited.begin() + count) {
            break;
        }
        visited[count] = offset;
        if (!readIfd(tiff, offset, resolution, offset)) return false;
    }
    store(resolution, density);
    return true;
}

}  // namespace rarez::jpeg
