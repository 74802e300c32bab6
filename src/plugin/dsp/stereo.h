#pragma once

#include "ravok/cpu/simd.h"

namespace plugin {

/// One frame, with the left channel in lane 0 and the right in lane 1. Both channels always take
/// the same steps, so one instruction serves both. The other two lanes are idle.
using Stereo = ravok::simd::F32x4;

/// Whether a comparison came out true on the left and on the right.
inline bool inBothChannels(ravok::simd::I32x4 mask) {
    return ravok::simd::U64x2(mask)[0] == UINT64_MAX;
}

}  // namespace plugin
