#pragma once

// The vertical kernels know nothing of pixels: a row is `length` floats, and rows never overlap.
// Entry n - 1 of each table is the kernel for n rows, with one tap for each.

#include <array>
#include <cstddef>

inline constexpr int kResamplerMaxKernelRows = 8;

using resampler_gather_kernel = void (*)(float* output, const float* taps,
                                         const float* const* inputs, size_t length);
using resampler_scatter_kernel = void (*)(float* const* outputs, const float* taps,
                                          const float* input, size_t length);

using resampler_gather_kernels = std::array<resampler_gather_kernel, kResamplerMaxKernelRows>;
using resampler_scatter_kernels = std::array<resampler_scatter_kernel, kResamplerMaxKernelRows>;

/// output = (inputs[0] * taps[0] + inputs[1] * taps[1]) + ..., strictly from left to right.
extern const resampler_gather_kernels resampler_vertical_gathers;

/// output = (output + inputs[0] * taps[0]) + ..., so a long sum can be cut anywhere.
extern const resampler_gather_kernels resampler_vertical_gathers_continues;

/// outputs[k] = input * taps[k]
extern const resampler_scatter_kernels resampler_vertical_scatter_sets;

/// outputs[k] += input * taps[k]
extern const resampler_scatter_kernels resampler_vertical_scatter_blends;
