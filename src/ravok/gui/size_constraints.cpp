#include "ravok/gui/size_constraints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ravok/core/fatal.h"

namespace ravok {
namespace {

constexpr const char* kUnknownKind = "unknown kind of size constraints";

/// The cost of a factor that must not be chosen.
constexpr float kUnfit = std::numeric_limits<float>::infinity();

/// Keeps the conversion to int defined, whatever size a host proposes.
constexpr float kLongestLength = 1 << 30;

int scaledLength(int length, float factor) {
    const float rounded = static_cast<float>(length) * factor + 0.5F;
    return static_cast<int>(std::clamp(rounded, -kLongestLength, kLongestLength));
}

/// The first of the factors with the lowest cost.
template <class Cost>
float cheapest(std::span<const float> factors, Cost cost) {
    return *std::min_element(factors.begin(), factors.end(),
                             [&](float a, float b) { return cost(a) < cost(b); });
}

float nearestFactor(std::span<const float> factors, float ratio) {
    return cheapest(factors, [=](float factor) { return std::abs(factor - ratio); });
}

float largestFactorWithin(std::span<const float> factors, int length, int defaultLength) {
    const float ratio = (static_cast<float>(length) + 0.5F) / static_cast<float>(defaultLength);
    return cheapest(factors,
                    [=](float factor) { return factor > ratio ? kUnfit : ratio - factor; });
}

float ratio(int length, int defaultLength) {
    return static_cast<float>(length) / static_cast<float>(defaultLength);
}

}  // namespace

SizeConstraints::ScaleList::ScaleList(Scales scales) : count_(scales.size()) {
    if (count_ == 0 || count_ > kMaxScales) fatal("size constraints take 1 to 24 scales");
    std::copy(scales.begin(), scales.end(), factors_.begin());
}

SizeConstraints SizeConstraints::continuousScale(GUISize defaultSize, float minScale,
                                                 float maxScale) {
    SizeConstraints constraints(Type::continuousScale, defaultSize);
    constraints.minScale_ = minScale;
    constraints.maxScale_ = maxScale;
    return constraints;
}

SizeConstraints SizeConstraints::discreteScales(GUISize defaultSize, Scales scales) {
    SizeConstraints constraints(Type::discreteScales, defaultSize);
    constraints.scalesX_ = ScaleList(scales);
    return constraints;
}

SizeConstraints SizeConstraints::rectangularBounds(GUISize defaultSize, GUISize minSize,
                                                   GUISize maxSize) {
    SizeConstraints constraints(Type::rectangularBounds, defaultSize);
    constraints.minSize_ = minSize;
    constraints.maxSize_ = maxSize;
    return constraints;
}

SizeConstraints SizeConstraints::discreteScalesXY(GUISize defaultSize, Scales scalesX,
                                                  Scales scalesY) {
    SizeConstraints constraints(Type::discreteScalesXY, defaultSize);
    constraints.scalesX_ = ScaleList(scalesX);
    constraints.scalesY_ = ScaleList(scalesY);
    return constraints;
}

bool SizeConstraints::isResizable() const {
    return kind_ == Type::continuousScale || kind_ == Type::rectangularBounds ||
           scalesX_.offersChoice() || scalesY_.offersChoice();
}

bool SizeConstraints::isResizableHorizontally() const {
    return axisIsResizable(minSize_.width, maxSize_.width, scalesX_);
}

bool SizeConstraints::isResizableVertically() const {
    return axisIsResizable(minSize_.height, maxSize_.height, scalesY_);
}

bool SizeConstraints::isAspectRatioPreserved() const {
    return kind_ == Type::continuousScale ||
           (kind_ == Type::discreteScales && scalesX_.offersChoice());
}

GUISize SizeConstraints::getNearestValidSize(GUISize size) const {
    const float ratioX = ratio(size.width, defaultSize_.width);
    const float ratioY = ratio(size.height, defaultSize_.height);
    const float meanRatio = (ratioX + ratioY) * 0.5F;
    switch (kind_) {
        case Type::continuousScale: return scaledWithinRange(meanRatio);
        case Type::discreteScales: return scaledBy(nearestFactor(scalesX_.factors(), meanRatio));
        case Type::rectangularBounds: return clampedToBounds(size);
        case Type::discreteScalesXY:
            return scaledBy(nearestFactor(scalesX_.factors(), ratioX),
                            nearestFactor(scalesY_.factors(), ratioY));
    }
    fatal(kUnknownKind);
}

GUISize SizeConstraints::getMaxSmallerValidSize(GUISize size) const {
    switch (kind_) {
        case Type::continuousScale:
            return scaledWithinRange(std::min(ratio(size.width, defaultSize_.width),
                                              ratio(size.height, defaultSize_.height)));
        case Type::discreteScales: return largestUniformFit(size);
        case Type::rectangularBounds: return clampedToBounds(size);
        case Type::discreteScalesXY:
            return scaledBy(
                largestFactorWithin(scalesX_.factors(), size.width, defaultSize_.width),
                largestFactorWithin(scalesY_.factors(), size.height, defaultSize_.height));
    }
    fatal(kUnknownKind);
}

bool SizeConstraints::axisIsResizable(int minLength, int maxLength, const ScaleList& scales) const {
    if (kind_ == Type::rectangularBounds) return minLength != maxLength;
    if (kind_ == Type::discreteScalesXY) return scales.offersChoice();
    return true;
}

GUISize SizeConstraints::scaledBy(float factorX, float factorY) const {
    return {scaledLength(defaultSize_.width, factorX), scaledLength(defaultSize_.height, factorY)};
}

GUISize SizeConstraints::scaledWithinRange(float factor) const {
    return scaledBy(std::fmin(std::fmax(factor, minScale_), maxScale_));
}

/// Where the bounds cross, the maximum wins.
GUISize SizeConstraints::clampedToBounds(GUISize size) const {
    return {std::min(std::max(size.width, minSize_.width), maxSize_.width),
            std::min(std::max(size.height, minSize_.height), maxSize_.height)};
}

/// The candidate that leaves the least of `size` over is the one with the longest sides.
GUISize SizeConstraints::largestUniformFit(GUISize size) const {
    return scaledBy(cheapest(scalesX_.factors(), [&](float factor) {
        const GUISize candidate = scaledBy(factor);
        if (candidate.width > size.width || candidate.height > size.height) return kUnfit;
        return -(static_cast<float>(candidate.width) + static_cast<float>(candidate.height));
    }));
}

}  // namespace ravok
