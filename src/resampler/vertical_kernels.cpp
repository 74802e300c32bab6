#include "resampler/vertical_kernels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ravok/cpu/simd.h"

namespace {

namespace simd = ravok::simd;
using simd::F32x4;

constexpr size_t kLanes = 4;
constexpr size_t kBlockFloats = 32;
constexpr uintptr_t kPrefetchBytes = 512;

/// Edge folding can leave a lone tap a few rounding steps away from 1.
constexpr float kUnitTapTolerance = 1e-6F;

enum class Form { store, accumulate };

/// Calls `step(i, Lanes{})` along a row, where `Lanes` is a vector or, for the last few, a float.
/// Each block first prefetches from the rows in `fetch_ahead`.
template <size_t Rows, class Step>
void walk_row(size_t length, const std::array<const float*, Rows>& fetch_ahead, Step step) {
    size_t i = 0;
    for (; i + kBlockFloats <= length; i += kBlockFloats) {
#pragma GCC unroll 8
        for (const float* row : fetch_ahead) {
            __builtin_prefetch(
                reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(row + i) + kPrefetchBytes));
        }
#pragma GCC unroll 8
        for (size_t offset = 0; offset < kBlockFloats; offset += kLanes) step(i + offset, F32x4{});
    }
    for (; i + kLanes <= length; i += kLanes) step(i, F32x4{});
    for (; i < length; ++i) step(i, float{});
}

/// A copy that no store to a row can alias, and that therefore stays in registers.
template <size_t Count, class T>
std::array<T, Count> local_copy(const T* source) {
    std::array<T, Count> copy;
#pragma GCC unroll 8
    for (size_t i = 0; i < Count; ++i) copy[i] = source[i];
    return copy;
}

template <size_t Rows, Form form>
[[gnu::flatten]] void resampler_vertical_gather(float* output, const float* taps,
                                                const float* const* inputs, size_t length) {
    if (Rows == 1 && form == Form::store && std::abs(taps[0] - 1.0F) <= kUnitTapTolerance) {
        std::copy_n(inputs[0], length, output);
        return;
    }
    const auto rows = local_copy<Rows>(inputs);
    const auto weights = local_copy<Rows>(taps);
    walk_row(length, rows, [&]<class Lanes>(size_t i, Lanes) {
        Lanes sum = simd::load<Lanes>(rows[0] + i) * weights[0];
        if constexpr (form == Form::accumulate) sum += simd::load<Lanes>(output + i);
#pragma GCC unroll 8
        for (size_t k = 1; k < Rows; ++k) sum += simd::load<Lanes>(rows[k] + i) * weights[k];
        simd::store(output + i, sum);
    });
}

template <size_t Rows, Form form>
[[gnu::flatten]] void resampler_vertical_scatter(float* const* outputs, const float* taps,
                                                 const float* input, size_t length) {
    const auto rows = local_copy<Rows>(outputs);
    const auto weights = local_copy<Rows>(taps);
    walk_row<0>(length, {}, [&]<class Lanes>(size_t i, Lanes) {
        const auto values = simd::load<Lanes>(input + i);
#pragma GCC unroll 8
        for (size_t k = 0; k < Rows; ++k) {
            Lanes sum = values * weights[k];
            if constexpr (form == Form::accumulate) sum += simd::load<Lanes>(rows[k] + i);
            simd::store(rows[k] + i, sum);
        }
    });
}

template <Form form, size_t... Index>
constexpr resampler_gather_kernels gathers(std::index_sequence<Index...>) {
    return {resampler_vertical_gather<Index + 1, form>...};
}

template <Form form, size_t... Index>
constexpr resampler_scatter_kernels scatters(std::index_sequence<Index...>) {
    return {resampler_vertical_scatter<Index + 1, form>...};
}

constexpr std::make_index_sequence<kResamplerMaxKernelRows> kEntries;

}  // namespace

constexpr resampler_gather_kernels resampler_vertical_gathers = gathers<Form::store>(kEntries);
constexpr resampler_gather_kernels resampler_vertical_gathers_continues =
    gathers<Form::accumulate>(kEntries);
constexpr resampler_scatter_kernels resampler_vertical_scatter_sets =
    scatters<Form::store>(kEntries);
constexpr resampler_scatter_kernels resampler_vertical_scatter_blends =
    scatters<Form::accumulate>(kEntries);
