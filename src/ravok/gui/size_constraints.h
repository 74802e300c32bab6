#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "ravok/client/graphics.h"

namespace ravok {

/// The sizes at which an editor can be shown. A scaled length is trunc(default * factor + 0.5),
/// in single precision.
class SizeConstraints {
public:
    static constexpr size_t kMaxScales = 24;

    /// Between one and `kMaxScales` factors. The first is the fallback when none fits.
    using Scales = std::initializer_list<float>;

    /// Any scale in a range, the same for both axes. A bound that is NaN limits nothing.
    static SizeConstraints continuousScale(GUISize defaultSize, float minScale, float maxScale);
    /// One of a list of scales, the same for both axes.
    static SizeConstraints discreteScales(GUISize defaultSize, Scales scales);
    /// Any width and height within bounds.
    static SizeConstraints rectangularBounds(GUISize defaultSize, GUISize minSize, GUISize maxSize);
    /// For each axis, one of its own list of scales.
    static SizeConstraints discreteScalesXY(GUISize defaultSize, Scales scalesX, Scales scalesY);

    GUISize defaultSize() const { return defaultSize_; }

    bool isResizable() const;
    bool isResizableHorizontally() const;
    bool isResizableVertically() const;
    bool isAspectRatioPreserved() const;

    GUISize getNearestValidSize(GUISize size) const;

    /// The largest valid size that fits inside `size`; a larger one only when none does.
    GUISize getMaxSmallerValidSize(GUISize size) const;

private:
    enum class Type { continuousScale, discreteScales, rectangularBounds, discreteScalesXY };

    class ScaleList {
    public:
        ScaleList() = default;
        explicit ScaleList(Scales scales);

        std::span<const float> factors() const { return std::span(factors_).first(count_); }
        bool offersChoice() const { return count_ > 1; }

    private:
        std::array<float, kMaxScales> factors_{};
        size_t count_ = 0;
    };

    SizeConstraints(Type kind, GUISize defaultSize) : kind_(kind), defaultSize_(defaultSize) {}

    bool axisIsResizable(int minLength, int maxLength, const ScaleList& scales) const;
    GUISize scaledBy(float factorX, float factorY) const;
    GUISize scaledBy(float factor) const { return scaledBy(factor, factor); }
    GUISize scaledWithinRange(float factor) const;
    GUISize clampedToBounds(GUISize size) const;
    GUISize largestUniformFit(GUISize size) const;

    Type kind_;
    GUISize defaultSize_;
    ScaleList scalesX_;  ///< for both axes when they share one list
    ScaleList scalesY_;
    float minScale_ = 0;
    float maxScale_ = 0;
    GUISize minSize_;
    GUISize maxSize_;
};

}  // namespace ravok
