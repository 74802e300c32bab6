#include "resampler/horizontal_kernels.h"

#include <array>
#include <cstring>
#include <utility>

#include "ravok/cpu/simd.h"

namespace {

namespace simd = ravok::simd;
using simd::F32x4;

/// Adding anything to -0 leaves it as it is, so the compiler drops each sum's first addition.
constexpr F32x4 kEmptySum{-0.0F, -0.0F, -0.0F, -0.0F};

/// Loads `Count` floats into the low lanes. For three it reads a fourth.
template <int Count>
F32x4 load_floats(const float* source) {
    if constexpr (Count == 1) return simd::load32<F32x4>(source);
    if constexpr (Count == 2) return simd::load64<F32x4>(source);
    return simd::load<F32x4>(source);
}

/// A sum of weighted pixels. Seven channels take two vectors, which overlap in the middle one.
template <int Channels>
struct PixelSum {
    static constexpr int kHighOffset = 3;

    F32x4 low = kEmptySum;
    F32x4 high = kEmptySum;

    void add(const float* pixel, F32x4 weight) {
        low += load_floats<Channels>(pixel) * weight;
        if constexpr (Channels > 4) high += simd::load<F32x4>(pixel + kHighOffset) * weight;
    }

    PixelSum operator+(const PixelSum& other) const { return {low + other.low, high + other.high}; }

    void store(float* pixel) const {
        std::memcpy(pixel, &low, std::min(Channels, 4) * sizeof(float));
        if constexpr (Channels > 4) simd::store(pixel + kHighOffset, high);
    }
};

/// Sums the taps of one output pixel. Tap i goes to partial sum i mod `Partials`, which shortens
/// the chains of additions; their order fixes the rounding, and is the same on every processor.
template <int Channels, int Partials>
class TapSum {
public:
    /// Adds the next block of up to four taps.
    template <int Count>
    void add(const float* pixels, const float* weights) {
        add(pixels, load_floats<Count>(weights), std::make_integer_sequence<int, Count>{});
    }

    void store(float* pixel) const {
        if constexpr (Partials == 1) sums_[0].store(pixel);
        if constexpr (Partials == 2) (sums_[0] + sums_[1]).store(pixel);
        if constexpr (Partials == 4) ((sums_[0] + sums_[2]) + (sums_[1] + sums_[3])).store(pixel);
    }

private:
    template <int... Tap>
    void add(const float* pixels, F32x4 weights, std::integer_sequence<int, Tap...>) {
        // As integers, because SSE2 can shuffle those without destroying the source.
        const auto bits = simd::I32x4(weights);
        (sums_[Tap % Partials].add(pixels + Tap * Channels, F32x4(simd::broadcast<Tap>(bits))),
         ...);
    }

    std::array<PixelSum<Channels>, Partials> sums_;
};

/// With one channel, the four partial sums are the lanes of one vector.
template <>
class TapSum<1, 4> {
public:
    template <int Count>
    void add(const float* pixels, const float* weights) {
        const F32x4 products = load_floats<Count>(pixels) * load_floats<Count>(weights);
        sums_ += Count == 3 ? simd::shuffle<0, 1, 2, 4>(products, kEmptySum) : products;
    }

    void store(float* pixel) const { *pixel = (sums_[0] + sums_[2]) + (sums_[1] + sums_[3]); }

private:
    F32x4 sums_ = kEmptySum;
};

constexpr int partial_sums(int channels, int taps) {
    if (taps < 4 && channels != 2) return 1;
    return channels < 4 ? 4 : 2;
}

/// The row kernel. Up to twelve `Taps` it is straight-line code; a larger `Taps` stands for every
/// table width that leaves the same remainder by four.
template <int Channels, int Taps>
[[gnu::flatten]] void resampler_horizontal_gather(float* output, const float* row,
                                                  int32_t first_pixel,
                                                  const resampler_table& table) {
    const auto [contributors, coefficients, count, width] = table;
    const float* weights = coefficients;
    for (int32_t n = 0; n < count; ++n, weights += width, output += Channels) {
        const resampler_contributors range = contributors[n];
        const float* pixels = row + static_cast<ptrdiff_t>(range.first - first_pixel) * Channels;
        const ptrdiff_t in_blocks = resampler_horizontal_taps_read(range.size(), Taps) - Taps % 4;

        TapSum<Channels, partial_sums(Channels, Taps)> sum;
#pragma GCC unroll 3
        for (ptrdiff_t tap = 0; tap < in_blocks; tap += 4) {
            sum.template add<4>(pixels + tap * Channels, weights + tap);
        }
        if constexpr (Taps % 4 != 0) {
            sum.template add<Taps % 4>(pixels + in_blocks * Channels, weights + in_blocks);
        }
        sum.store(output);
    }
}

/// Twelve kernels for 1 to 12 taps, then four for more, by remainder: 1, 2, 3 and 0.
constexpr int kKernelsPerChannelCount = kResamplerMaxFixedTaps + 4;

template <int Channels, int... Index>
constexpr auto make_kernels(std::integer_sequence<int, Index...>) {
    return std::array<resampler_horizontal_kernel, sizeof...(Index)>{
        resampler_horizontal_gather<Channels, Index + 1>...};
}

template <int Channels>
constexpr auto kKernels =
    make_kernels<Channels>(std::make_integer_sequence<int, kKernelsPerChannelCount>{});

}  // namespace

resampler_horizontal_kernel resampler_select_horizontal_kernel(int32_t channels, int32_t widest) {
    const int32_t index =
        widest <= kResamplerMaxFixedTaps ? widest - 1 : kResamplerMaxFixedTaps + (widest - 1) % 4;
    switch (channels) {
        case 1: return kKernels<1>[index];
        case 2: return kKernels<2>[index];
        case 3: return kKernels<3>[index];
        case 4: return kKernels<4>[index];
        default: return kKernels<7>[index];
    }
}
