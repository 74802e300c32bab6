#include "ravok/graphics/mipmap_filters.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "ravok/cpu/simd.h"

namespace ravok {
namespace {

using simd::F32x4;
using simd::I32x4;
using simd::U16x8;
using simd::U32x4;

/// A kernel makes this many neighbouring pixels at once, one to a lane.
constexpr int32_t kStep = 4;

/// What a kernel reads: the left ends of `Taps` rows of the previous level.
template <class Pixel, int32_t Taps>
using Window = std::array<const Pixel*, Taps>;

/// The channels of four RGBA8 pixels, with 8 bits of headroom each.
struct ColorSums {
    U16x8 redBlue;
    U16x8 greenAlpha;

    friend ColorSums operator+(const ColorSums& a, const ColorSums& b) {
        return {a.redBlue + b.redBlue, a.greenAlpha + b.greenAlpha};
    }
};

/// Eight neighbouring pixels, dealt into the four at even and the four at odd positions.
template <class Lanes>
struct Pairs {
    Lanes even;
    Lanes odd;
};

inline Pairs<U32x4> dealPixels(const RGBA8* source) {
    const auto first = simd::load<U32x4>(source);
    const auto second = simd::load<U32x4>(source + kStep);
    return {simd::shuffle<0, 2, 4, 6>(first, second), simd::shuffle<1, 3, 5, 7>(first, second)};
}

inline Pairs<ColorSums> loadPairs(const RGBA8* source) {
    const auto widen = [](U32x4 v) { return ColorSums{U16x8(v) & UINT8_MAX, U16x8(v) >> 8}; };
    const Pairs<U32x4> pixels = dealPixels(source);
    return {widen(pixels.even), widen(pixels.odd)};
}

inline Pairs<U32x4> loadPairs(const L16* source) {
    const auto pixels = simd::load<U32x4>(source);
    return {pixels & UINT16_MAX, pixels >> 16};
}

/// Divides by 2 ^ Bits; halves round up.
template <int Bits, class V>
inline V roundedShift(V sums) {
    return (sums + (1 << (Bits - 1))) >> Bits;
}

template <int Bits>
inline void storeMean(RGBA8* target, const ColorSums& sums) {
    simd::store(target, roundedShift<Bits>(sums.redBlue) | roundedShift<Bits>(sums.greenAlpha)
                                                               << 8);
}

template <int Bits>
inline void storeMean(L16* target, U32x4 sums) {
    const auto words = U16x8(roundedShift<Bits>(sums));
    simd::store64(target, simd::shuffle<0, 2, 4, 6, 0, 2, 4, 6>(words));
}

struct BoxKernel {
    static constexpr int32_t kTaps = 2;

    template <class Pixel>
    static void apply(Pixel* target, const Window<Pixel, kTaps>& rows) {
        const auto upper = loadPairs(rows[0]);
        const auto lower = loadPairs(rows[1]);
        storeMean<2>(target, upper.even + upper.odd + lower.even + lower.odd);
    }
};

struct CubicKernel {
    static constexpr int32_t kTaps = 4;

    /// a + 3 b + 3 c + d
    template <class Sums>
    static Sums weigh(const Sums& a, const Sums& b, const Sums& c, const Sums& d) {
        const Sums inner = b + c;
        return a + d + inner + inner + inner;
    }

    template <class Pixel>
    static auto across(const Pixel* row) {
        const auto left = loadPairs(row);
        const auto right = loadPairs(row + 2);
        return weigh(left.even, left.odd, right.even, right.odd);
    }

    template <class Pixel>
    static void apply(Pixel* target, const Window<Pixel, kTaps>& rows) {
        storeMean<6>(target,
                     weigh(across(rows[0]), across(rows[1]), across(rows[2]), across(rows[3])));
    }
};

struct AlphaCoverageKernel {
    static constexpr int32_t kTaps = 2;

    struct Sums {
        F32x4 red{}, green{}, blue{}, alpha{};

        void add(U32x4 pixels) {
            const auto channel = [pixels](int index) {
                return simd::toFloat(I32x4((pixels >> (8 * index)) & UINT8_MAX)) * (1.0F / 255);
            };
            const F32x4 coverage = channel(3);
            red += channel(0) * channel(0) * coverage;
            green += channel(1) * channel(1) * coverage;
            blue += channel(2) * channel(2) * coverage;
            alpha += coverage;
        }
    };

    static void apply(RGBA8* target, const Window<RGBA8, kTaps>& rows) {
        const Pairs<U32x4> upper = dealPixels(rows[0]);
        const Pairs<U32x4> lower = dealPixels(rows[1]);
        Sums sums;
        sums.add(upper.even);
        sums.add(upper.odd);
        sums.add(lower.even);
        sums.add(lower.odd);
        // No sum exceeds 4, so every mean fits its byte.
        const auto mean = [](F32x4 sum) {
            return U32x4(simd::truncateToInt(sum * (255 * 0.25F) + 0.5F));
        };
        simd::store(target, mean(sums.red) | mean(sums.green) << 8 | mean(sums.blue) << 16 |
                                mean(sums.alpha) << 24);
    }
};

/// Builds one row of a level with a kernel, `kStep` pixels at a time.
template <class Kernel, class Pixel>
class RowFilter {
public:
    RowFilter(ImageRef<const Pixel> previous, int32_t y) : sourceWidth_(previous.w) {
        for (int32_t tap = 0; tap < kTaps; ++tap) {
            rows_[tap] = previous.row(std::clamp(2 * y - kReach + tap, 0, previous.h - 1));
        }
    }

    void run(Pixel* target, int32_t minX, int32_t maxX) const {
        int32_t x = minX;
        if (2 * x < kReach) x += stepAtEdge(target, x, maxX);
        const int32_t end = std::min(maxX, (sourceWidth_ - kReach) / 2);
        for (; x + kStep <= end; x += kStep) stepInside(target, x);
        while (x < maxX) x += stepAtEdge(target, x, maxX);
    }

private:
    static constexpr int32_t kTaps = Kernel::kTaps;
    /// How far the kernel reads beyond the 2 x 2 pixels that lie under its result.
    static constexpr int32_t kReach = kTaps / 2 - 1;

    void stepInside(Pixel* target, int32_t x) const {
        Window<Pixel, kTaps> window;
#pragma GCC unroll 4
        for (int32_t tap = 0; tap < kTaps; ++tap) window[tap] = rows_[tap] + 2 * x - kReach;
        Kernel::apply(target + x, window);
    }

    /// Works on a copy of the window with its columns clamped. Returns how many pixels it wrote.
    int32_t stepAtEdge(Pixel* target, int32_t x, int32_t maxX) const {
        constexpr int32_t kColumns = 2 * (kStep + kReach);
        std::array<std::array<Pixel, kColumns>, kTaps> copy;
        for (int32_t column = 0; column < kColumns; ++column) {
            const int32_t source = std::clamp(2 * x - kReach + column, 0, sourceWidth_ - 1);
            for (int32_t tap = 0; tap < kTaps; ++tap) copy[tap][column] = rows_[tap][source];
        }
        Window<Pixel, kTaps> window;
        for (int32_t tap = 0; tap < kTaps; ++tap) window[tap] = copy[tap].data();

        std::array<Pixel, kStep> results;
        Kernel::apply(results.data(), window);
        const int32_t count = std::min(kStep, maxX - x);
        std::copy_n(results.begin(), count, target + x);
        return count;
    }

    Window<Pixel, kTaps> rows_;
    int32_t sourceWidth_;
};

template <class Kernel, class Pixel>
void generateLevel(ImageRef<Pixel> level, ImageRef<const Pixel> previous, const Box& area) {
    if (area.empty()) return;
    assert(level.bounds().contains(area));
    assert(level.w == previous.w / 2 && level.h == previous.h / 2);
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        RowFilter<Kernel, Pixel>(previous, y).run(level.row(y), area.minX, area.maxX);
    }
}

}  // namespace

void generateLevelBoxRGBA(ImageRef<RGBA8> level, ImageRef<const RGBA8> previous, const Box& area) {
    generateLevel<BoxKernel>(level, previous, area);
}

void generateLevelBoxL16(ImageRef<L16> level, ImageRef<const L16> previous, const Box& area) {
    generateLevel<BoxKernel>(level, previous, area);
}

void generateLevelCubicRGBA(ImageRef<RGBA8> level, ImageRef<const RGBA8> previous,
                            const Box& area) {
    generateLevel<CubicKernel>(level, previous, area);
}

void generateLevelCubicL16(ImageRef<L16> level, ImageRef<const L16> previous, const Box& area) {
    generateLevel<CubicKernel>(level, previous, area);
}

void generateLevelBoxAlphaCovIntoPremulRGBA(ImageRef<RGBA8> level, ImageRef<const RGBA8> previous,
                                            const Box& area) {
    generateLevel<AlphaCoverageKernel>(level, previous, area);
}

}  // namespace ravok
