#include "support/sqz_encoder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "rarez/codecs/sqz/scan.h"
#include "support/bit_writer.h"

namespace support {
namespace {

using rarez::sqz::ColourMode;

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
        rarez::sqz::SQZ_scan_context_t scan;
        rarez::sqz::SQZ_scan_init(scan, s.scanOrder, uint32_t(bw), uint32_t(bh));
        do {
            const int16_t v = planes[first + scan.y * 2 * step + scan.x];
            band.magnitude.push_back(uint32_t(std::abs(v)));
            band.negative.push_back(v < 0);
            band.insignificant.push_back(band.magnitude.size() - 1);
        } while (scan.next(scan));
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
