#include "rarez/codecs/png/filters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "ravok/cpu/simd.h"

namespace rarez::png {
namespace {

namespace simd = ravok::simd;
using simd::I16x8;
using simd::U8x16;

constexpr size_t kLanes = 8;

/// On the first row, where the row above counts as zeros, Up predicts what None does and Paeth
/// what Sub does.
constexpr std::array<Filter, kFilterCount> first_row_filter = {
    Filter::none, Filter::sub, Filter::none, Filter::average, Filter::sub};

/// Up to eight bytes, one to a lane.
template <size_t Count>
inline I16x8 loadLanes(const uint8_t* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, Count);
    return I16x8(simd::widenLow(simd::load64<U8x16>(&word)));
}

template <size_t Count>
inline void storeLanes(uint8_t* bytes, I16x8 lanes) {
    const uint64_t word = simd::U64x2(simd::narrow(lanes, lanes))[0];
    std::memcpy(bytes, &word, Count);
}

// Bytewise arithmetic wraps at 256 and leaves the upper half of each lane zero.

inline I16x8 addBytes(I16x8 x, I16x8 y) {
    return I16x8(U8x16(x) + U8x16(y));
}

inline I16x8 subtractBytes(I16x8 x, I16x8 y) {
    return I16x8(U8x16(x) - U8x16(y));
}

/// Whichever of a, b and c is nearest to a + b - c; in that order when they tie. With
/// low <= high standing for a and b, that is c exactly when low < 3c - a - b < high, and otherwise
/// the one of the two that is further from c.
inline I16x8 paeth(I16x8 a, I16x8 b, I16x8 c) {
    const I16x8 low = simd::min(a, b);
    const I16x8 high = simd::max(a, b);
    const I16x8 mirror = 3 * c - b - a;
    return simd::select(mirror > low, simd::select(high > mirror, c, low), high);
}

template <Filter Kind>
inline I16x8 predict(I16x8 a, I16x8 b, I16x8 c) {
    switch (Kind) {
        case Filter::none: return I16x8{};
        case Filter::sub: return a;
        case Filter::up: return b;
        case Filter::average: return (a + b) >> 1;
        case Filter::paeth: break;
    }
    return paeth(a, b, c);
}

/// Filtering has all its neighbours at hand, so it takes eight bytes at a time whatever the unit.
template <Filter Kind>
void filterBytes(size_t unit, const uint8_t* row, const uint8_t* above, std::span<uint8_t> output) {
    const auto step = [&]<size_t Count>(size_t i) {
        const bool hasLeft = i >= unit;
        const I16x8 a = hasLeft ? loadLanes<Count>(row + i - unit) : I16x8{};
        const I16x8 b = above ? loadLanes<Count>(above + i) : I16x8{};
        const I16x8 c = above && hasLeft ? loadLanes<Count>(above + i - unit) : I16x8{};
        storeLanes<Count>(&output[i],
                          subtractBytes(loadLanes<Count>(row + i), predict<Kind>(a, b, c)));
    };
    size_t i = 0;
    for (; i < std::min(unit, output.size()); ++i) step.template operator()<1>(i);
    for (; i + kLanes <= output.size(); i += kLanes) step.template operator()<kLanes>(i);
    for (; i < output.size(); ++i) step.template operator()<1>(i);
}

/// Each pixel waits for the one to its left, so the lanes are the bytes of a single pixel.
template <Filter Kind, size_t Unit>
void unfilterPixels(const uint8_t* filtered, const uint8_t* above, std::span<uint8_t> row) {
    I16x8 a{};
    I16x8 c{};
    const auto step = [&]<size_t Count>(size_t i) {
        const I16x8 b = above ? loadLanes<Count>(above + i) : I16x8{};
        a = addBytes(loadLanes<Count>(filtered + i), predict<Kind>(a, b, c));
        c = b;
        storeLanes<Unit>(&row[i], a);
    };
    // Three or six bytes are quicker to read as four or eight, except at the end of the row.
    size_t i = 0;
    for (; i + Unit < row.size(); i += Unit) step.template operator()<std::bit_ceil(Unit)>(i);
    step.template operator()<Unit>(i);
}

template <Filter Kind>
void unfilterPixels(int unit, const uint8_t* filtered, const uint8_t* above,
                    std::span<uint8_t> row) {
    switch (unit) {
        case 1: return unfilterPixels<Kind, 1>(filtered, above, row);
        case 2: return unfilterPixels<Kind, 2>(filtered, above, row);
        case 3: return unfilterPixels<Kind, 3>(filtered, above, row);
        case 4: return unfilterPixels<Kind, 4>(filtered, above, row);
        case 6: return unfilterPixels<Kind, 6>(filtered, above, row);
        default: return unfilterPixels<Kind, kLanes>(filtered, above, row);
    }
}

void unfilterUp(const uint8_t* filtered, const uint8_t* above, std::span<uint8_t> row) {
    size_t i = 0;
    for (; i + sizeof(U8x16) <= row.size(); i += sizeof(U8x16)) {
        simd::store(&row[i], simd::load<U8x16>(filtered + i) + simd::load<U8x16>(above + i));
    }
    for (; i < row.size(); ++i) row[i] = uint8_t(filtered[i] + above[i]);
}

}  // namespace

void filterRow(Filter filter, int unit, const uint8_t* row, const uint8_t* above,
               std::span<uint8_t> output) {
    if (!above) filter = first_row_filter[size_t(filter)];
    switch (filter) {
        case Filter::none: return filterBytes<Filter::none>(unit, row, above, output);
        case Filter::sub: return filterBytes<Filter::sub>(unit, row, above, output);
        case Filter::up: return filterBytes<Filter::up>(unit, row, above, output);
        case Filter::average: return filterBytes<Filter::average>(unit, row, above, output);
        case Filter::paeth: return filterBytes<Filter::paeth>(unit, row, above, output);
    }
}

void unfilterRow(Filter filter, int unit, const uint8_t* filtered, const uint8_t* above,
                 std::span<uint8_t> row) {
    if (!above) filter = first_row_filter[size_t(filter)];
    switch (filter) {
        case Filter::none: std::memmove(row.data(), filtered, row.size()); return;
        case Filter::sub: return unfilterPixels<Filter::sub>(unit, filtered, above, row);
        case Filter::up: return unfilterUp(filtered, above, row);
        case Filter::average: return unfilterPixels<Filter::average>(unit, filtered, above, row);
        case Filter::paeth: return unfilterPixels<Filter::paeth>(unit, filtered, above, row);
    }
}

uint64_t sumOfMagnitudes(std::span<const uint8_t> bytes) {
    uint64_t sum = 0;
    for (; bytes.size() >= kLanes; bytes = bytes.subspan(kLanes)) {
        const I16x8 lanes = loadLanes<kLanes>(bytes.data());
        const simd::I32x4 pairs =
            simd::multiplyAddPairs(simd::min(lanes, 256 - lanes), I16x8{} + 1);
        sum += pairs[0] + pairs[1] + pairs[2] + pairs[3];
    }
    for (const uint8_t byte : bytes) sum += std::min<int>(byte, 256 - byte);
    return sum;
}

}  // namespace rarez::png
