#include "plugin/gui/widgets/led_bargraph.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "plugin/gui/widgets/levels.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr RGBA8 kRed{252, 40, 12, 255};
constexpr RGBA8 kOrange{255, 140, 20, 255};
constexpr RGBA8 kYellow{255, 210, 30, 255};
constexpr RGBA8 kWhite{250, 250, 250, 255};
constexpr RGBA8 kUnlit{85, 85, 85, 255};
constexpr RGBA8 kPeakMarker{245, 245, 245, 255};

constexpr float kPeakFallPerSecond = 0.07F;
constexpr float kSquareRoot = 0.5F;

/// 1 well below the top of the lit column and 0 above it, with a smooth edge one LED wide.
float brightness(int32_t led, float litRatio) {
    constexpr float kEdge = 1.0F / kMaxLEDs;
    const float threshold = LEDGeometry::threshold(led);
    if (threshold >= litRatio) return 0.0F;
    const float s = std::max(0.0F, (threshold - (litRatio - kEdge)) / kEdge);
    return 1.0F - (3.0F - 2.0F * s) * s * s;
}

RGBA8 dimmed(RGBA8 color, float factor) {
    const auto dim = [factor](uint8_t channel) { return static_cast<uint8_t>(channel * factor); };
    return {dim(color.r), dim(color.g), dim(color.b), UINT8_MAX};
}

void fillRect(Canvas& canvas, const LEDGeometry::Rect& rect, RGBA8 color) {
    canvas.fillStyle(color);
    canvas.beginPath();
    canvas.rect(rect.x, rect.y, rect.width, rect.height);
    canvas.fill();
}

}  // namespace

UILEDBargraph::UILEDBargraph(UIContext& context, MeterRange range, Bands bands)
    : UIElement(context, flagRaw | flagPBR | flagAnimated), range_(range), bands_(bands) {
    assert(bands.numLEDs <= kMaxLEDs);
}

void UILEDBargraph::sendLinearValueToUI(std::span<const float> samples, float sampleRate) {
    setValues(peakMagnitude(samples));
    pushMagnitudes(samples, sampleRate);
}

void UILEDBargraph::sendValueToUI(std::span<const float> samples, float sampleRate) {
    if (samples.empty()) return;
    setValuesinDb({samples[0], samples[0]});
    fifo_.pushData(samples, sampleRate);
}

/// In pieces, so that a block of any length needs no more memory.
void UILEDBargraph::pushMagnitudes(std::span<const float> samples, float sampleRate) {
    std::array<float, kFifoStride> magnitudes;
    while (!samples.empty()) {
        const size_t length = std::min(samples.size(), magnitudes.size());
        for (size_t i = 0; i < length; ++i) magnitudes[i] = std::abs(samples[i]);
        fifo_.pushData(std::span(magnitudes).first(length), sampleRate);
        samples = samples.subspan(length);
    }
}

void UILEDBargraph::setValues(float level) {
    const float dB = toDecibels(level);
    setValuesinDb({dB, dB});
}

void UILEDBargraph::setValuesinDb(const std::array<float, kColumns>& dbValues) {
    for (int32_t i = 0; i < kColumns; ++i) {
        const float ratio = range_.ratio(dbValues[i]);
        columns_[i].value = ratio;
        if (ratio > columns_[i].peak) columns_[i].peak = ratio;
    }
    // The raw layer covers the meter's PBR layer, so lighting it again would show nothing.
    setDirtyWhole(UILayer::rawLayer);
}

float UILEDBargraph::levelToRatio(float dB) const {
    return range_.stretch(range_.ratio(dB), kSquareRoot);
}

float UILEDBargraph::levelToVisualRatio(float dB) const {
    return range_.stretch(levelToRatio(dB), kSquareRoot);
}

float UILEDBargraph::ratioToLevel(float ratio) const {
    return ratio * (range_.maxDb - range_.minDb) + range_.minDb;
}

void UILEDBargraph::onAnimate(double dt, double /*time*/) {
    bool changed = fifo_.readOldestDataAndDropSome(readBuffer_, dt, kReadLength) > 0;
    for (Column& column : columns_) {
        const float peak = column.peak;
        const float fallen =
            std::max<float>(column.value, peak - kPeakFallPerSecond * static_cast<float>(dt));
        if (fallen == peak) continue;
        column.peak = fallen;
        changed = true;
    }
    if (changed) setDirtyWhole(UILayer::rawLayer);
}

void UILEDBargraph::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    const LEDGeometry geometry(static_cast<float>(width()), static_cast<float>(height()));
    canvas_.draw(rawMap, dirtyRects, [&](Canvas& canvas) {
        for (int32_t column = 0; column < kColumns; ++column) {
            drawLEDs(canvas, geometry, column);
            const float peak = columns_[column].peak;
            if (peak > 0.0F) fillRect(canvas, geometry.peakMarker(column, peak), kPeakMarker);
        }
    });
}

void UILEDBargraph::drawLEDs(Canvas& canvas, const LEDGeometry& geometry, int32_t column) const {
    const struct {
        int32_t end;
        RGBA8 color;
    } bands[] = {{bands_.redEnd, kRed},
                 {bands_.orangeEnd, kOrange},
                 {bands_.yellowEnd, kYellow},
                 {bands_.numLEDs, kWhite}};

    const float litRatio = range_.litRatio(getValue(column));
    int32_t first = 0;
    for (const auto& band : bands) {
        for (int32_t led = first; led < band.end; ++led) {
            const float factor = brightness(led, litRatio);
            const bool lit = factor > 0.0F;
            fillRect(canvas, geometry.led(column, led, lit),
                     lit ? dimmed(band.color, factor) : kUnlit);
        }
        first = band.end + 1;  // One LED is left out between two bands.
    }
}

}  // namespace plugin
