#include "plugin/gui/widgets/level_display.h"

#include <cmath>

#include "plugin/gui/widgets/led_geometry.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr MeterRange kRange{.minDb = -100.0F, .maxDb = 6.0F};
constexpr RGBA8 kSpreadColor{95, 120, 138, 20};

constexpr float kHeightInUnits = 130.0F;
constexpr float kMarginInUnits = 10.0F;

/// sqrt(mean(x^2) - mean(x)^2); 0 when a value is not finite.
float standardDeviation(std::span<const float> values) {
    double sum = 0.0;
    double sumOfSquares = 0.0;
    for (const double value : values) {
        sum += value;
        sumOfSquares += value * value;
    }
    const double mean = sum / values.size();
    const double variance = sumOfSquares / values.size() - mean * mean;
    return variance > 0.0 ? static_cast<float>(std::sqrt(variance)) : 0.0F;
}

/// The first step of a one-pole follower that starts at 0: x (1 - e^-rate).
float follow(float value) {
    constexpr float kRate = 0.057119865F;
    return value * (1.0F - std::exp(-kRate));
}

}  // namespace

void UILevelDisplay::reflow() {
    const float unit = height() / kHeightInUnits;
    margin_ = kMarginInUnits * unit;
}

void UILevelDisplay::onAnimate(double dt, double /*time*/) {
    if (levels_.advance(dt)) setDirtyWhole(UILayer::rawLayer);
}

void UILevelDisplay::drawShapes(Canvas& canvas) {
    const float level = follow(levels_.values().back());
    drawBar(canvas, level, barColor);
    drawBar(canvas, level + standardDeviation(levels_.values()), kSpreadColor);
}

void UILevelDisplay::drawBar(Canvas& canvas, float dB, RGBA8 color) const {
    const float top = margin_ + (1.0F - kRange.ratio(dB)) * (height() - 2.0F * margin_);
    canvas.fillStyle(color);
    canvas.beginPath();
    canvas.rect(margin_, top, width() - 2.0F * margin_, height() - margin_ - top);
    canvas.fill();
}

}  // namespace plugin
