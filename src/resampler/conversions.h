#pragma once

// The nine conversions between stored values and working floats, four values at a time. A stored
// value of any type travels in one 32-bit lane; lanes are in working order, so alpha comes last.

#include <cstdint>
#include <limits>

#include "ravok/cpu/simd.h"
#include "resampler/srgb_tables.h"

namespace resampler_conversions {

namespace simd = ravok::simd;
using simd::F32x4;
using simd::I32x4;

/// Integers as they are, or `Scaled` to 0 .. 1. NaN encodes as the maximum.
template <class Integer, bool Scaled>
struct linear {
    using Element = Integer;
    static constexpr float kMax = std::numeric_limits<Integer>::max();

    static F32x4 decode(I32x4 codes) {
        return Scaled ? simd::toFloat(codes) * (1.0F / kMax) : simd::toFloat(codes);
    }

    static I32x4 encode(F32x4 values) {
        values = simd::min((Scaled ? values * kMax : values) + 0.5F, simd::splat(kMax));
        // Bytes need no lower bound: narrowing saturates them.
        if constexpr (sizeof(Integer) > 1) values = simd::max(values, F32x4{});
        return simd::truncateToInt(values);
    }
};

using uint8_linear = linear<uint8_t, false>;
using uint8_linear_scaled = linear<uint8_t, true>;
using uint16_linear = linear<uint16_t, false>;
using uint16_linear_scaled = linear<uint16_t, true>;

struct uint8_srgb {
    using Element = uint8_t;

    static F32x4 decode(I32x4 codes) {
        const auto& table = resampler_srgb_uchar_to_linear_float;
        return F32x4{table[codes[0]], table[codes[1]], table[codes[2]], table[codes[3]]};
    }

    /// The exponent and the top three bits of the mantissa choose a piece, and the next eight bits
    /// are the position t along it: code = (start * 512 + slope * t) >> 16. NaN gives 0.
    static I32x4 encode(F32x4 values) {
        constexpr float kLowest = 0x1p-13F;
        constexpr float kBelowOne = 0x1.fffffep-1F;
        const auto bits = I32x4(simd::clamp(values, kLowest, kBelowOne));
        const I32x4 piece = (bits - I32x4(simd::splat(kLowest))) >> 20;
        const auto& table = fp32_to_srgb8_tab4;
        const simd::U32x4 entries{table[piece[0]], table[piece[1]], table[piece[2]],
                                  table[piece[3]]};
        const I32x4 factors = (512 << 16) | ((bits >> 12) & 0xFF);
        return simd::multiplyAddPairs(simd::I16x8(entries), simd::I16x8(factors)) >> 16;
    }
};

/// sRGB colours with linear alpha, in pixels of two or four channels. A NaN alpha gives 0.
template <int Channels>
struct uint8_srgb_linearalpha {
    using Element = uint8_t;
    static constexpr I32x4 kIsAlpha{0, Channels == 2 ? -1 : 0, 0, -1};

    static F32x4 decode(I32x4 codes) {
        return simd::select(kIsAlpha, uint8_linear_scaled::decode(codes),
                            uint8_srgb::decode(codes));
    }

    static I32x4 encode(F32x4 values) {
        return simd::select(kIsAlpha, uint8_linear_scaled::encode(simd::max(values, F32x4{})),
                            uint8_srgb::encode(values));
    }
};

using uint8_srgb4_linearalpha = uint8_srgb_linearalpha<4>;
using uint8_srgb2_linearalpha = uint8_srgb_linearalpha<2>;

struct float_linear {
    using Element = float;

    static F32x4 decode(I32x4 bits) { return F32x4(bits); }
    static I32x4 encode(F32x4 values) { return I32x4(values); }
};

/// IEEE 754 half precision. No step makes a subnormal float, which a host may have turned off.
struct half_float_linear {
    using Element = uint16_t;

    static constexpr int32_t kSign = 0x8000;
    static constexpr int32_t kInfinity = 0x7C00;
    static constexpr int32_t kNaN = 0x7E00;
    static constexpr int32_t kSmallestNormal = 0x0400;
    static constexpr int kExtraMantissaBits = 13;
    static constexpr int32_t kExtraExponentBias = (127 - 15) << 23;

    /// Exact.
    static F32x4 decode(I32x4 halves) {
        const I32x4 magnitude = halves & ~kSign;
        const auto subnormal = I32x4(simd::toFloat(magnitude) * 0x1p-24F);
        I32x4 bits = (magnitude << kExtraMantissaBits) + kExtraExponentBias;
        bits += (magnitude >= kInfinity) & kExtraExponentBias;  // Sets every bit of the exponent.
        bits = simd::select(magnitude < kSmallestNormal, subnormal, bits);
        return F32x4(simd::U32x4(bits) | simd::U32x4(halves & kSign) << 16);
    }

    /// Rounds to nearest, and ties to even.
    static I32x4 encode(F32x4 values) {
        constexpr int32_t kBelowHalfStep = (1 << (kExtraMantissaBits - 1)) - 1;
        const F32x4 magnitude = simd::abs(values);
        const auto bits = I32x4(magnitude);
        const I32x4 odd = (bits >> kExtraMantissaBits) & 1;
        const I32x4 normal =
            (bits - kExtraExponentBias + kBelowHalfStep + odd) >> kExtraMantissaBits;
        // Next to 0.5, a float's last place is that of a subnormal half, so the addition rounds.
        const I32x4 subnormal = I32x4(magnitude + 0.5F) & 0xFFFF;
        const I32x4 is_number = magnitude <= std::numeric_limits<float>::infinity();

        I32x4 halves = simd::select(is_number, I32x4{} + kInfinity, I32x4{} + kNaN);
        halves = simd::select(magnitude < 0x1p16F, normal, halves);
        halves = simd::select(magnitude < 0x1p-14F, subnormal, halves);
        return halves | ((I32x4(values) >> 16) & kSign);
    }
};

}  // namespace resampler_conversions
