#include "flate/adler32.h"

#include <algorithm>

#include "ravok/cpu/simd.h"

namespace flate {
namespace {

namespace simd = ravok::simd;

constexpr uint32_t kModulus = 65521;
/// The most bytes that the sums can take between two reductions without overflowing 32 bits.
constexpr size_t kMaxRun = 5552;

uint32_t sumOfLanes(simd::U32x4 v) {
    return v[0] + v[1] + v[2] + v[3];
}

/// For each byte, low += byte and high += low. Over 16 bytes that comes to
/// high += 16 low + 16 x[0] + 15 x[1] + ... + x[15].
void addRun(std::span<const uint8_t> bytes, uint32_t& low, uint32_t& high) {
    using simd::I16x8;
    using simd::U32x4;
    constexpr size_t kStep = sizeof(simd::U8x16);
    U32x4 lows = {low};
    U32x4 highs = {high};
    for (; bytes.size() >= kStep; bytes = bytes.subspan(kStep)) {
        const auto block = simd::load<simd::U8x16>(bytes.data());
        const auto first = I16x8(simd::widenLow(block));
        const auto second = I16x8(simd::widenHigh(block));
        highs += lows * kStep +
                 U32x4(simd::multiplyAddPairs(first, I16x8{16, 15, 14, 13, 12, 11, 10, 9}) +
                       simd::multiplyAddPairs(second, I16x8{8, 7, 6, 5, 4, 3, 2, 1}));
        lows += U32x4(simd::multiplyAddPairs(first + second, I16x8{} + 1));
    }
    low = sumOfLanes(lows);
    high = sumOfLanes(highs);
    for (const uint8_t byte : bytes) {
        low += byte;
        high += low;
    }
}

}  // namespace

uint32_t flate_adler32(uint32_t adler, std::span<const uint8_t> bytes) {
    if (!bytes.data()) return kInitialAdler;
    uint32_t low = adler & UINT16_MAX;
    uint32_t high = adler >> 16;
    while (!bytes.empty()) {
        const size_t run = std::min(bytes.size(), kMaxRun);
        addRun(bytes.first(run), low, high);
        low %= kModulus;
        high %= kModulus;
        bytes = bytes.subspan(run);
    }
    return high << 16 | low;
}

}  // namespace flate
