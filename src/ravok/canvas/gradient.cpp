#include "ravok/canvas/gradient.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ravok {
namespace {

constexpr float kMinLookupLength = 32.0F;
constexpr float kMaxLookupLength = 1024.0F;

/// Stops closer than this make a hard edge, which needs no steps.
constexpr float kHardEdgeDistance = 0.0005F;

float largestDifference(RGBA8 a, RGBA8 b) {
    return static_cast<float>(std::max(
        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)}));
}

RGBA8 mix(RGBA8 from, RGBA8 to, float share) {
    const auto component = [share](float a, float b) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
        return static_cast<uint8_t>(b * share + a * (1.0F - share) + 0.5F);
    };
    return {component(from.r, to.r), component(from.g, to.g), component(from.b, to.b),
            component(from.a, to.a)};
}

}  // namespace

void Gradient::addStop(float position, RGBA8 color) {
    stops_.pushBack({color, position > 0.0F ? std::min(position, 1.0F) : 0.0F});
    for (size_t i = stops_.size() - 1; i > 0 && stops_[i - 1].position > stops_[i].position; --i) {
        std::swap(stops_[i - 1], stops_[i]);
    }
    opaque_ = opaque_ && color.a == UINT8_MAX;
    changed_ = true;
}

void Gradient::reset() {
    stops_.clear();
    opaque_ = true;
    changed_ = true;
}

std::span<const RGBA8> Gradient::getLookup() {
    if (changed_) {
        lookup_.resize(neededLookupLength());
        fillLookup();
        changed_ = false;
    }
    return lookup_.span();
}

/// So many entries that neighbours differ by about one level where the ramp is steepest.
size_t Gradient::neededLookupLength() const {
    float length = kMinLookupLength;
    for (size_t i = 1; i < stops_.size(); ++i) {
        const float distance = stops_[i].position - stops_[i - 1].position;
        if (distance < kHardEdgeDistance) continue;
        length =
            std::max(length, largestDifference(stops_[i - 1].color, stops_[i].color) / distance);
    }
    return static_cast<size_t>(std::min(length, kMaxLookupLength));
}

/// Before the first stop and after the last, their colours hold.
void Gradient::fillLookup() {
    RGBA8 from = stops_.empty() ? RGBA8{} : stops_[0].color;
    size_t begin = 0;
    for (const ColorStop& stop : stops_) {
        const auto end = static_cast<size_t>(stop.position * static_cast<float>(lookup_.size()));
        for (size_t i = begin; i < end; ++i) {
            const float share = static_cast<float>(i - begin) / static_cast<float>(end - begin);
            lookup_[i] = mix(from, stop.color, share);
        }
        from = stop.color;
        begin = end;
    }
    std::fill(lookup_.begin() + begin, lookup_.end(), from);
}

}  // namespace ravok
