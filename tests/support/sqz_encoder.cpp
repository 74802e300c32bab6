#include "support/sqz_encoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "support/bit_writer.h"

namespace support {
namespace {

using rarez::sqz::ColourMode;
using rarez::sqz::ScanOrder;

uint32_t ceilLog2(uint32_t value) {
    uint32_t bits = 0;
    while ((uint64_t{1} << bits) < value) ++bits;
    return bits;
}

// The snake's blocks: widths are tried as 4, 5, 3, 6, 2, ... until a row of blocks has an odd
// count, heights as 15, 17, 13, 19, 11, ... until the last band is whole or odd.

uint32_t snakeBlockWidth(uint32_t width) {
    int64_t candidate = std::min<int64_t>(width, 4);
    int64_t magnitude = 1;
    int64_t sign = 1;
    while ((width + candidate - 1) / candidate % 2 == 0) {
        candidate += sign * magnitude;
        if (candidate <= 0) candidate = 1;
        if (candidate > width) candidate = width;
        ++magnitude;
        sign = -sign;
    }
    return uint32_t(candidate);
}

uint32_t snakeBandHeight(uint32_t height) {
    int64_t candidate = std::min<int64_t>(height, 15);
    int64_t magnitude = 2;
    int64_t sign = 1;
    while (height % candidate != 0 && height % candidate % 2 == 0) {
        candidate += sign * magnitude;
        if (candidate == 0) candidate = 1;
        if (candidate > height || candidate < 0) candidate = height;
        magnitude += 2;
        sign = -sign;
    }
    return uint32_t(candidate);
}

void snake(uint32_t width, uint32_t height, std::vector<SqzPosition>& out) {
    const uint32_t blockWidth = snakeBlockWidth(width);
    const uint32_t bandHeight = snakeBandHeight(height);
    const uint32_t columns = (width + blockWidth - 1) / blockWidth;
    const uint32_t bands = (height + bandHeight - 1) / bandHeight;
    for (uint32_t band = 0; band < bands; ++band) {
        const uint32_t top = band * bandHeight;
        const uint32_t rows = std::min(bandHeight, height - top);
        for (uint32_t i = 0; i < columns; ++i) {
            const uint32_t column = band % 2 == 0 ? i : columns - 1 - i;
            const uint32_t left = column * blockWidth;
            const uint32_t wide = std::min(blockWidth, width - left);
            for (uint32_t j = 0; j < rows; ++j) {
                const uint32_t row = column % 2 == 0 ? j : rows - 1 - j;
                for (uint32_t k = 0; k < wide; ++k) {
                    const uint32_t step = (row + band) % 2 == 0 ? k : wide - 1 - k;
                    out.emplace_back(left + step, top + row);
                }
            }
        }
    }
}

void morton(uint32_t width, uint32_t height, std::vector<SqzPosition>& out) {
    const uint32_t c = ceilLog2(std::min(width, height));
    const uint64_t end = uint64_t{1} << (c + ceilLog2(std::max(width, height)));
    for (uint64_t t = 0; t < end; ++t) {
        uint64_t x = 0, y = 0;
        for (uint32_t bit = 0; bit < c; ++bit) {
            x |= (t >> (2 * bit) & 1) << bit;
            y |= (t >> (2 * bit + 1) & 1) << bit;
        }
        (width > height ? x : y) += t >> (2 * c) << c;
        if (x < width && y < height) out.emplace_back(uint32_t(x), uint32_t(y));
    }
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

/// The generalised Hilbert curve of the frame at (x, y) with major direction (ax, ay) and minor
/// direction (bx, by).
void hilbert(int x, int y, int ax, int ay, int bx, int by, std::vector<SqzPosition>& out) {
    const int w = std::abs(ax + ay), h = std::abs(bx + by);
    const int dax = sign(ax), day = sign(ay), dbx = sign(bx), dby = sign(by);
    if (h == 1 || w == 1) {
        const bool alongMajor = h == 1;
        for (int i = 0; i < (alongMajor ? w : h); ++i) {
            out.emplace_back(uint32_t(x + i * (alongMajor ? dax : dbx)),
                             uint32_t(y + i * (alongMajor ? day : dby)));
        }
        return;
    }
    int ax2 = ax / 2, ay2 = ay / 2, bx2 = bx / 2, by2 = by / 2;
    if (2 * w > 3 * h) {
        if (w > 2 && (ax2 + ay2) % 2 != 0) ax2 += dax, ay2 += day;
        hilbert(x, y, ax2, ay2, bx, by, out);
        hilbert(x + ax2, y + ay2, ax - ax2, ay - ay2, bx, by, out);
        return;
    }
    if (h > 2 && (bx2 + by2) % 2 != 0) bx2 += dbx, by2 += dby;
    hilbert(x, y, bx2, by2, ax2, ay2, out);
    hilbert(x + bx2, y + by2, ax, ay, bx - bx2, by - by2, out);
    hilbert(x + (ax - dax) + (bx2 - dbx), y + (ay - day) + (by2 - dby), -bx2, -by2, -(ax - ax2),
            -(ay - ay2), out);
}

// The forward transform, one level at a time on a region of `width` x `height` values whose
// rows lie `step` apart: along the rows, then down the columns. Each lifting step is the exact
// inverse of the decoder's, in the same 16-bit wrap-around arithmetic.

struct Region {
    int16_t* origin;
    size_t width, height, step;
};

void forwardRow(int16_t* row, size_t width) {
    const size_t lows = (width + 1) / 2, highs = width / 2;
    std::vector<int> even(lows), high(highs);
    for (size_t n = 0; n < lows; ++n) even[n] = row[2 * n];
    for (size_t n = 0; n < highs; ++n) {
        const int next = even[n + 1 < lows ? n + 1 : n];
        high[n] = int16_t(row[2 * n + 1] - ((even[n] + next + 1) >> 1));
    }
    for (size_t n = 0; n < lows; ++n) {
        const int h0 = high[n == 0 ? 0 : n - 1];
        const int h1 = high[n < highs ? n : highs - 1];
        row[n] = int16_t(even[n] + ((h0 + h1 + 2) >> 2));
    }
    for (size_t n = 0; n < highs; ++n) row[lows + n] = int16_t(high[n]);
}

void forwardColumns(const Region& r) {
    const auto at = [&](size_t n) { return r.origin + n * r.step; };
    const size_t last = r.height - 1;
    for (size_t n = 1; n < r.height; n += 2) {
        const int16_t* below = at(n == last ? last - 1 : n + 1);
        for (size_t x = 0; x < r.width; ++x) {
            at(n)[x] = int16_t(at(n)[x] - ((at(n - 1)[x] + below[x]) >> 1));
        }
    }
    for (size_t n = 0; n < r.height; n += 2) {
        const int16_t* above = at(n == 0 ? 1 : n - 1);
        const int16_t* below = at(n == last ? last - 1 : n + 1);
        for (size_t x = 0; x < r.width; ++x) {
            at(n)[x] = int16_t(at(n)[x] + ((above[x] + below[x] + 2) >> 2));
        }
    }
}

void forwardTransform(int16_t* plane, size_t width, size_t height, size_t levels) {
    size_t w = width, h = height;
    for (size_t level = 1; level <= levels; ++level) {
        const Region region{plane, w, h, width << (level - 1)};
        for (size_t n = 0; n < h; ++n) forwardRow(plane + n * region.step, w);
        forwardColumns(region);
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
}

/// One subband as the encoder sees it: magnitudes and signs in scan order.
struct Band {
    std::vector<uint32_t> magnitude;
    std::vector<bool> negative;
    int startCycle = 0;
    int plane = 0;  ///< the current bit plane, a
    std::vector<size_t> insignificant, refinement, fresh;
};

void writeGap(BitWriter& out, uint64_t gap) {
    for (int bit = std::bit_width(gap) - 2; bit >= 0; --bit) {
        out.write(0, 1);
        out.write(uint32_t(gap >> bit & 1), 1);
    }
    out.write(1, 1);
}

void writeBitPlane(BitWriter& out, Band& band) {
    if (band.plane <= 0) return;
    const uint32_t bit = 1U << (band.plane - 1);
    if (!band.insignificant.empty()) {
        std::vector<size_t> left;
        uint64_t gap = 0;
        for (const size_t i : band.insignificant) {
            ++gap;
            if ((band.magnitude[i] & bit) == 0) {
                left.push_back(i);
                continue;
            }
            out.write(band.negative[i] ? 1 : 0, 1);
            writeGap(out, gap);
            band.fresh.push_back(i);
            gap = 0;
        }
        // A gap past the last entry ends the pass.
        out.write(0, 1);
        writeGap(out, gap + 1);
        band.insignificant = left;
    }
    for (const size_t i : band.refinement) out.write((band.magnitude[i] & bit) != 0 ? 1 : 0, 1);
    band.refinement.insert(band.refinement.end(), band.fresh.begin(), band.fresh.end());
    band.fresh.clear();
    --band.plane;
}

/// The subbands of the planes in the order that a cycle visits them, with their coefficients.
std::vector<Band> cutIntoBands(const SqzSettings& s, const std::vector<int16_t>& planes,
                               size_t planeCount) {
    std::vector<Band> bands;
    const size_t planeSize = size_t{s.width} * s.height;
    const auto add = [&](size_t plane, size_t slot, int kind) {
        const size_t level = s.levels - slot;
        size_t w = s.width, h = s.height;
        for (size_t k = 1; k < level; ++k) w = (w + 1) / 2, h = (h + 1) / 2;
        const size_t step = size_t{s.width} << (level - 1);
        const bool highColumn = kind == 1 || kind == 3, highRow = kind >= 2;
        const size_t bw = highColumn ? w / 2 : (w + 1) / 2;
        const size_t bh = highRow ? h / 2 : (h + 1) / 2;
        const size_t first =
            plane * planeSize + (highRow ? step : 0) + (highColumn ? (w + 1) / 2 : 0);
        Band band;
        band.startCycle = int(slot) +
                          (kind == 0   ? 0
                           : kind == 3 ? 2
                                       : 1) +
                          (plane > 0 ? 1 + (s.chromaDelay ? 1 : 0) : 0);
        for (const auto& [x, y] : sqzScanOrder(s.scanOrder, uint32_t(bw), uint32_t(bh))) {
            const int16_t v = planes[first + y * 2 * step + x];
            band.magnitude.push_back(uint32_t(std::abs(v)));
            band.negative.push_back(v < 0);
            band.insignificant.push_back(band.magnitude.size() - 1);
        }
        bands.push_back(std::move(band));
    };
    for (size_t slot = 0; slot < s.levels; ++slot) {
        for (int kind = slot == 0 ? 0 : 1; kind < 4; ++kind) add(0, slot, kind);
    }
    for (size_t slot = 0; slot < s.levels && planeCount > 1; ++slot) {
        for (int kind = slot == 0 ? 0 : 1; kind < 4; ++kind) {
            for (size_t plane = 1; plane < planeCount; ++plane) add(plane, slot, kind);
        }
    }
    return bands;
}

}  // namespace

std::vector<SqzPosition> sqzScanOrder(ScanOrder order, uint32_t width, uint32_t height) {
    std::vector<SqzPosition> out;
    switch (order) {
        case ScanOrder::raster:
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x) out.emplace_back(x, y);
            }
            break;
        case ScanOrder::snake: snake(width, height, out); break;
        case ScanOrder::morton: morton(width, height, out); break;
        case ScanOrder::hilbert:
            if (width >= height) {
                hilbert(0, 0, int(width), 0, 0, int(height), out);
            } else {
                hilbert(0, 0, 0, int(height), int(width), 0, out);
            }
            break;
    }
    return out;
}

Bytes sqzHeader(const SqzSettings& s) {
    BitWriter out;
    out.write(0xA5, 8);
    out.write(s.width - 1, 16);
    out.write(s.height - 1, 16);
    out.write(uint32_t(s.colourMode), 2);
    out.write(s.levels - 1, 3);
    out.write(uint32_t(s.scanOrder), 2);
    out.write(s.chromaDelay ? 1 : 0, 1);
    return out.bytes();
}

Bytes encodeSqzPlanes(const SqzSettings& s, std::vector<int16_t> planes) {
    const size_t planeCount = s.colourMode == ColourMode::grey ? 1 : 3;
    const size_t planeSize = size_t{s.width} * s.height;
    for (size_t p = 0; p < planeCount; ++p) {
        forwardTransform(planes.data() + p * planeSize, s.width, s.height, s.levels);
    }
    std::vector<Band> bands = cutIntoBands(s, planes, planeCount);

    BitWriter out;
    for (const uint8_t byte : sqzHeader(s)) out.write(byte, 8);
    for (int cycle = 0;; ++cycle) {
        bool complete = true;
        for (Band& band : bands) {
            if (cycle < band.startCycle) {
                complete = false;
                continue;
            }
            if (cycle == band.startCycle) {
                const uint32_t largest =
                    *std::max_element(band.magnitude.begin(), band.magnitude.end());
                band.plane = std::bit_width(largest);
                out.write(uint32_t(band.plane), 4);
            }
            writeBitPlane(out, band);
            if (band.plane != 0) complete = false;
        }
        if (complete) break;
    }
    return out.bytes();
}

Bytes encodeSqz(const SqzSettings& s, const Bytes& pixels) {
    const size_t planeSize = size_t{s.width} * s.height;
    if (s.colourMode == ColourMode::grey) {
        std::vector<int16_t> plane(planeSize);
        for (size_t i = 0; i < planeSize; ++i) plane[i] = int16_t(pixels[i] - 128);
        return encodeSqzPlanes(s, plane);
    }
    if (s.colourMode != ColourMode::ycocgR) std::abort();
    std::vector<int16_t> planes(3 * planeSize);
    for (size_t i = 0; i < planeSize; ++i) {
        const int r = pixels[3 * i], g = pixels[3 * i + 1], b = pixels[3 * i + 2];
        const int co = r - b;
        const int t = b + (co >> 1);
        const int cg = g - t;
        planes[i] = int16_t(t + (cg >> 1) - 128);
        planes[planeSize + i] = int16_t(co);
        planes[2 * planeSize + i] = int16_t(cg);
    }
    return encodeSqzPlanes(s, planes);
}

}  // namespace support
