#include "rarez/codecs/sqz/wavelet.h"

#include <algorithm>

#include "rarez/arithmetic.h"
#include "rarez/types.h"

namespace rarez::sqz {
namespace {

// Floor division by 2 and 4 is an arithmetic shift; the sums of two samples fit an int.

/// Even rows: x[n] -= floor((x[n-1] + x[n+1] + 2) / 4); then odd rows: x[n] += floor((x[n-1] +
/// x[n+1]) / 2). A row beyond either end mirrors the one inside it.
void undoColumns(const WaveletRegion& r) {
    const auto at = [&](size_t n) { return r.origin + n * r.rowStep; };
    const size_t last = r.height - 1;
    for (size_t n = 0; n < r.height; n += 2) {
        const int16_t* above = at(n == 0 ? 1 : n - 1);
        const int16_t* below = at(n == last ? last - 1 : n + 1);
        int16_t* row = at(n);
        for (size_t x = 0; x < r.width; ++x)
            row[x] = int16_t(row[x] - ((above[x] + below[x] + 2) >> 2));
    }
    for (size_t n = 1; n < r.height; n += 2) {
        const int16_t* above = at(n - 1);
        const int16_t* below = at(n == last ? last - 1 : n + 1);
        int16_t* row = at(n);
        for (size_t x = 0; x < r.width; ++x)
            row[x] = int16_t(row[x] + ((above[x] + below[x]) >> 1));
    }
}

/// E[n] = L[n] - floor((H[n-1] + H[n] + 2) / 4); O[n] = H[n] + floor((E[n] + E[n+1] + 1) / 2);
/// the row becomes E[0], O[0], E[1], O[1], ...
void undoRow(int16_t* row, size_t width, int16_t* scratch) {
    const size_t lows = ceilDiv<size_t>(width, 2);
    const size_t highs = width / 2;
    const int16_t* low = row;
    const int16_t* high = row + lows;
    for (size_t n = 0; n < lows; ++n) {
        const int h0 = high[n == 0 ? 0 : n - 1];
        const int h1 = high[n < highs ? n : highs - 1];
        scratch[2 * n] = int16_t(low[n] - ((h0 + h1 + 2) >> 2));
    }
    for (size_t n = 0; n < highs; ++n) {
        const int e0 = scratch[2 * n];
        const int e1 = scratch[n + 1 < lows ? 2 * n + 2 : 2 * n];
        scratch[2 * n + 1] = int16_t(high[n] + ((e0 + e1 + 1) >> 1));
    }
    std::copy(scratch, scratch + width, row);
}

}  // namespace

WaveletRegion waveletRegion(int16_t* plane, size_t width, size_t height, size_t level) {
    size_t regionWidth = width;
    for (size_t k = 1; k < level; ++k) {
        regionWidth = ceilDiv<size_t>(regionWidth, 2);
        height = ceilDiv<size_t>(height, 2);
    }
    return {plane, regionWidth, height, width << (level - 1)};
}

void SQZ_idwt_region(const WaveletRegion& region, int16_t* scratch) {
    // A valid header leaves every region at least 8 x 8, so each band has neighbours.
    if (region.width < 2 || region.height < 2) return;
    undoColumns(region);
    for (size_t n = 0; n < region.height; ++n) {
        undoRow(region.origin + n * region.rowStep, region.width, scratch);
    }
}

bool SQZ_idwt(int16_t* plane, size_t width, size_t height, size_t levels) {
    auto scratch = Buffer<int16_t>::allocate(width);
    if (!scratch) return false;
    for (size_t level = levels; level >= 1; --level) {
        SQZ_idwt_region(waveletRegion(plane, width, height, level), scratch.data());
    }
    return true;
}

}  // namespace rarez::sqz
