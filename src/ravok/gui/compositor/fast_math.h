#pragma once

// Logarithms and exponentials of four floats at once, taken apart at the float's exponent field.

#include <bit>
#include <cstdint>
#include <numbers>

#include "ravok/cpu/simd.h"

namespace ravok::fast_math {

using simd::F32x4;
using simd::I32x4;

constexpr int kMantissaBits = 23;

/// e + m - 1 for v = m * 2^e with m in 1 .. 2: straight lines between the powers of two.
inline F32x4 linearLog2(F32x4 v) {
    return simd::toFloat(I32x4(v) - std::bit_cast<int32_t>(1.0F)) * (1.0F / (1 << kMantissaBits));
}

/// For positive normal numbers; to float precision, also relative to the small results near 1.
inline F32x4 log(F32x4 v) {
    // v = m * 2^e with m between sqrt(1/2) and sqrt(2)
    constexpr auto kSmallestMantissa = std::bit_cast<int32_t>(std::numbers::sqrt2_v<float> / 2.0F);
    const I32x4 e = (I32x4(v) - kSmallestMantissa) >> kMantissaBits;
    const auto m = F32x4(I32x4(v) - e * (1 << kMantissaBits));

    // ln m = 2 artanh s = 2 (s + s^3/3 + s^5/5 + s^7/7 + ...)
    const F32x4 s = (m - 1.0F) / (m + 1.0F);
    const F32x4 s2 = s * s;
    const F32x4 series = (2.0F + s2 * (2.0F / 3)) + (s2 * s2) * (2.0F / 5 + s2 * (2.0F / 7));
    return simd::toFloat(e) * std::numbers::ln2_v<float> + s * series;
}

/// The argument is limited to +-40, so that later products do not sink into slow denormals.
inline F32x4 exp(F32x4 v) {
    constexpr float kLimit = 40.0F;
    const F32x4 x = simd::clamp(v, -kLimit, kLimit);

    // e^x = 2^n * e^r, where r is so small that the Taylor series can end at r^6
    const I32x4 n = simd::roundToInt(x * std::numbers::log2e_v<float>);
    const F32x4 r = x - simd::toFloat(n) * std::numbers::ln2_v<float>;
    const F32x4 r2 = r * r;
    const F32x4 series = (1.0F + r) + r2 * (1.0F / 2 + r * (1.0F / 6)) +
                         (r2 * r2) * (1.0F / 24 + r * (1.0F / 120) + r2 * (1.0F / 720));
    return F32x4(I32x4(series) + n * (1 << kMantissaBits));
}

}  // namespace ravok::fast_math
