#pragma once

#include <array>

#include "plugin/dsp/stereo.h"
#include "ravok/cpu/simd.h"

namespace plugin {

/// The ladder's non-linearity: tanh, interpolated from a table between -3 and 3, and a flat
/// -0.99 and 0.99 outside. The small step at the ends is part of the sound. NaN gives 0.
class SaturationTable {
public:
    void fill();

    Stereo operator()(Stereo v) const {
        using namespace ravok::simd;
        // A branch that is nearly always predicted costs the ladder's serial chain nothing,
        // whereas clamping would lengthen it.
        const I32x4 inside = abs(v) < kLimit;
        if (inBothChannels(inside)) [[likely]] {
            return interpolate(v);
        }
        const Stereo flat =
            select(v > 0, splat(kCeiling), select(v < 0, splat(-kCeiling), Stereo{}));
        return select(inside, interpolate(select(inside, v, Stereo{})), flat);
    }

private:
    static constexpr float kLimit = 3;
    static constexpr float kCeiling = 0.99F;
    static constexpr float kStepsPerUnit = 1000;
    static constexpr int kPoints = 6001;

    /// Side by side, so that one load fetches both.
    struct Segment {
        float value;
        float slope;
    };

    Stereo interpolate(Stereo v) const {
        using namespace ravok::simd;
        const Stereo position = (v + kLimit) * kStepsPerUnit;
        const I32x4 index = truncateToInt(position);
        const uint64_t leftAndRight = U64x2(index)[0];
        const auto left = load64<F32x4>(&segments_[static_cast<uint32_t>(leftAndRight)]);
        const auto right = load64<F32x4>(&segments_[leftAndRight >> 32]);
        const F32x4 valuesThenSlopes = shuffle<0, 4, 1, 5>(left, right);
        const Stereo slopes = shuffle<2, 3, 2, 3>(valuesThenSlopes);
        return valuesThenSlopes + (position - toFloat(index)) * slopes;
    }

    std::array<Segment, kPoints> segments_{};
};

}  // namespace plugin
