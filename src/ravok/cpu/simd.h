#pragma once

// 128-bit vectors for SSE2 and NEON: the only place in the project that holds intrinsics.
//
// The types are the compilers' own vector extension, so arithmetic, bit operations, shifts,
// comparisons (which give all-ones or zero per lane) and `v[lane]` need no wrapper. The functions
// add what operators cannot say. Each gives the same bits on both processors unless it says not.

#if defined(__x86_64__)
#include <emmintrin.h>
#define RAVOK_SIMD(sse2, neon) (sse2)
#elif defined(__aarch64__)
#include <arm_neon.h>
#define RAVOK_SIMD(sse2, neon) (neon)
#else
#error "Only x86-64 and arm64 are supported"
#endif

#include <cstdint>
#include <cstring>

namespace ravok::simd {

using F32x4 = float __attribute__((vector_size(16)));
using F64x2 = double __attribute__((vector_size(16)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using U32x4 = uint32_t __attribute__((vector_size(16)));
using I16x8 = int16_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U64x2 = uint64_t __attribute__((vector_size(16)));

// Memory. No address needs to be aligned.

template <class V>
inline V load(const void* source) {
    V v;
    std::memcpy(&v, source, sizeof v);
    return v;
}

/// Reads only the first four bytes; the other lanes are zero.
template <class V>
inline V load32(const void* source) {
    return V(U32x4{load<uint32_t>(source), 0, 0, 0});
}

/// Reads only the first eight bytes; the other lanes are zero.
template <class V>
inline V load64(const void* source) {
    return V(U64x2{load<uint64_t>(source), 0});
}

template <class V>
inline void store(void* target, V v) {
    std::memcpy(target, &v, sizeof v);
}

template <class V>
inline void store32(void* target, V v) {
    store<uint32_t>(target, U32x4(v)[0]);
}

template <class V>
inline void store64(void* target, V v) {
    store<uint64_t>(target, U64x2(v)[0]);
}

// Moving lanes.

inline F32x4 splat(float x) {
    return F32x4{x, x, x, x};
}

/// Picks lanes by index; those of `b` are numbered after those of `a`.
template <int... Lanes, class V>
inline V shuffle(V a, V b) {
    return __builtin_shufflevector(a, b, Lanes...);
}

template <int... Lanes, class V>
inline V shuffle(V v) {
    return shuffle<Lanes...>(v, v);
}

template <int Lane, class V>
inline V broadcast(V v) {
    return shuffle<Lane, Lane, Lane, Lane>(v);
}

/// Turns four rows of four lanes into four columns.
template <class V>
inline void transpose(V& a, V& b, V& c, V& d) {
    const V abLow = shuffle<0, 4, 1, 5>(a, b);
    const V cdLow = shuffle<0, 4, 1, 5>(c, d);
    const V abHigh = shuffle<2, 6, 3, 7>(a, b);
    const V cdHigh = shuffle<2, 6, 3, 7>(c, d);
    a = shuffle<0, 1, 4, 5>(abLow, cdLow);
    b = shuffle<2, 3, 6, 7>(abLow, cdLow);
    c = shuffle<0, 1, 4, 5>(abHigh, cdHigh);
    d = shuffle<2, 3, 6, 7>(abHigh, cdHigh);
}

// Masks, as comparisons give them.

template <class Mask, class V>
inline V select(Mask mask, V ifSet, V ifClear) {
    return V((mask & Mask(ifSet)) | (~mask & Mask(ifClear)));
}

inline bool any(I32x4 mask) {
    return RAVOK_SIMD(_mm_movemask_epi8(__m128i(mask)) != 0, vmaxvq_u32(uint32x4_t(mask)) != 0);
}

inline bool all(I32x4 mask) {
    return !any(~mask);
}

// Floating point.

/// `a < b ? a : b`, so `b` when either is NaN.
inline F32x4 min(F32x4 a, F32x4 b) {
    return RAVOK_SIMD(_mm_min_ps(a, b), select(a < b, a, b));
}

/// `a > b ? a : b`, so `b` when either is NaN.
inline F32x4 max(F32x4 a, F32x4 b) {
    return RAVOK_SIMD(_mm_max_ps(a, b), select(a > b, a, b));
}

/// NaN gives `low`.
inline F32x4 clamp(F32x4 v, float low, float high) {
    return min(max(v, splat(low)), splat(high));
}

inline F32x4 abs(F32x4 v) {
    return F32x4(I32x4(v) & INT32_MAX);
}

inline F32x4 sqrt(F32x4 v) {
    return RAVOK_SIMD(_mm_sqrt_ps(v), vsqrtq_f32(v));
}

// Conversions. Floats beyond the range of int32 give a value that depends on the processor.

inline F32x4 toFloat(I32x4 v) {
    return __builtin_convertvector(v, F32x4);
}

inline I32x4 truncateToInt(F32x4 v) {
    return I32x4(RAVOK_SIMD(_mm_cvttps_epi32(v), vcvtq_s32_f32(v)));
}

/// Halves go to the even neighbour.
inline I32x4 roundToInt(F32x4 v) {
    return I32x4(RAVOK_SIMD(_mm_cvtps_epi32(v), vcvtnq_s32_f32(v)));
}

inline F64x2 widenLow(F32x4 v) {
    return RAVOK_SIMD(_mm_cvtps_pd(v), vcvt_f64_f32(vget_low_f32(v)));
}

/// The upper two lanes are zero.
inline F32x4 narrow(F64x2 v) {
    return RAVOK_SIMD(_mm_cvtpd_ps(v), vcombine_f32(vcvt_f32_f64(v), vdup_n_f32(0)));
}

inline U16x8 widenLow(U8x16 v) {
    return U16x8(RAVOK_SIMD(_mm_unpacklo_epi8(__m128i(v), __m128i{}), vmovl_u8(vget_low_u8(v))));
}

inline U16x8 widenHigh(U8x16 v) {
    return U16x8(RAVOK_SIMD(_mm_unpackhi_epi8(__m128i(v), __m128i{}), vmovl_high_u8(v)));
}

inline I32x4 widenLow(U16x8 v) {
    return I32x4(RAVOK_SIMD(_mm_unpacklo_epi16(__m128i(v), __m128i{}), vmovl_u16(vget_low_u16(v))));
}

inline I32x4 widenHigh(U16x8 v) {
    return I32x4(RAVOK_SIMD(_mm_unpackhi_epi16(__m128i(v), __m128i{}), vmovl_high_u16(v)));
}

/// Saturates to -32768 .. 32767.
inline I16x8 narrow(I32x4 low, I32x4 high) {
    return I16x8(RAVOK_SIMD(_mm_packs_epi32(__m128i(low), __m128i(high)),
                            vqmovn_high_s32(vqmovn_s32(low), high)));
}

/// Saturates to 0 .. 255.
inline U8x16 narrow(I16x8 low, I16x8 high) {
    return U8x16(RAVOK_SIMD(_mm_packus_epi16(__m128i(low), __m128i(high)),
                            vqmovun_high_s16(vqmovun_s16(low), high)));
}

/// Four bytes in memory, one to a lane.
inline I32x4 loadBytes(const void* source) {
    return widenLow(widenLow(load32<U8x16>(source)));
}

/// Stores each lane as one byte, saturated to 0 .. 255.
inline void storeBytes(void* target, I32x4 v) {
    const I16x8 words = narrow(v, v);
    store32(target, narrow(words, words));
}

// Integers.

inline I16x8 min(I16x8 a, I16x8 b) {
    return I16x8(RAVOK_SIMD(_mm_min_epi16(__m128i(a), __m128i(b)), vminq_s16(a, b)));
}

inline I16x8 max(I16x8 a, I16x8 b) {
    return I16x8(RAVOK_SIMD(_mm_max_epi16(__m128i(a), __m128i(b)), vmaxq_s16(a, b)));
}

/// (a + b + 1) / 2, without overflow.
inline U8x16 average(U8x16 a, U8x16 b) {
    return U8x16(RAVOK_SIMD(_mm_avg_epu8(__m128i(a), __m128i(b)), vrhaddq_u8(a, b)));
}

/// a - b, or 0 where `b` is the larger.
inline U16x8 subtractSaturated(U16x8 a, U16x8 b) {
    return U16x8(RAVOK_SIMD(_mm_subs_epu16(__m128i(a), __m128i(b)), vqsubq_u16(a, b)));
}

/// (a * b) >> 16, the upper half of each product.
inline U16x8 multiplyHigh(U16x8 a, U16x8 b) {
    return U16x8(RAVOK_SIMD(_mm_mulhi_epu16(__m128i(a), __m128i(b)),
                            vuzp2q_u16(uint16x8_t(vmull_u16(vget_low_u16(a), vget_low_u16(b))),
                                       uint16x8_t(vmull_high_u16(a, b)))));
}

/// Lane i is a[2i] * b[2i] + a[2i + 1] * b[2i + 1].
inline I32x4 multiplyAddPairs(I16x8 a, I16x8 b) {
    return I32x4(
        RAVOK_SIMD(_mm_madd_epi16(__m128i(a), __m128i(b)),
                   vpaddq_s32(vmull_s16(vget_low_s16(a), vget_low_s16(b)), vmull_high_s16(a, b))));
}

}  // namespace ravok::simd

#undef RAVOK_SIMD
