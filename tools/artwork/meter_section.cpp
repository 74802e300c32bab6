#include <cmath>
#include <string>

#include "artwork/lettering.h"
#include "artwork/sections.h"
#include "plugin/gui/layout.h"
#include "plugin/gui/widgets/led_geometry.h"

namespace artwork {
namespace {

namespace layout = plugin::layout;

constexpr float kPlateTop = 120.0F;
constexpr float kPlateRight = layout::kWidth - kMargin;
constexpr float kPlateBottom = layout::kHeight - kMargin;
constexpr float kSideColumnX = 717.0F;

/// The plate has a tab for the oversampling menu, and gives way to the resize grip.
Shape plateOutline() {
    constexpr float kRounding = 6.0F;
    constexpr float kTabTop = 94.0F;
    constexpr float kTabLeft = 632.0F;
    constexpr float kCut = 46.0F;
    const Rect core =
        Rect{{kRightColumnStart, kPlateTop}, {kPlateRight, kPlateBottom}}.grown(-kRounding);
    const float rise = kPlateTop - kTabTop;
    return polygon({core.min,
                    {kTabLeft - rise, core.min.y()},
                    {kTabLeft, core.min.y() - rise},
                    {core.max.x(), core.min.y() - rise},
                    {core.max.x(), core.max.y() - kCut},
                    {core.max.x() - kCut, core.max.y()},
                    {core.min.x(), core.max.y()}})
        .grown(kRounding);
}

/// The height that a column is lit to at a level.
float levelY(int dB) {
    constexpr plugin::MeterRange kRange{layout::kMeterMinDb, layout::kMeterMaxDb};
    constexpr ravok::Box kMeter = layout::kInputMeter;
    constexpr plugin::LEDGeometry kLEDs(kMeter.width(), kMeter.height());
    return kMeter.minY + kLEDs.markY(kRange.litRatio(kRange.ratio(static_cast<float>(dB))));
}

std::string signedText(int dB) {
    return (dB > 0 ? "+" : dB < 0 ? "−" : "") + std::to_string(std::abs(dB));
}

/// One scale between the two meters, with marks on both sides of each.
void paintScale(Painter& painter) {
    constexpr float kLowestNumeralY = 612.0F;  // clear of the window below
    const Rect input = Rect::of(layout::kInputMeter);
    const Rect output = Rect::of(layout::kOutputMeter);
    const float middle = (input.centre().x() + output.centre().x()) / 2;
    for (int dB = layout::kMeterMinDb; dB <= layout::kMeterMaxDb; ++dB) {
        const bool major = dB % 6 == 0;
        const float y = levelY(dB);
        const Color color = dB > 0 ? rgb(0xFF5A3C) : dB == 0 ? kAmber : kOnGraphite.quiet;
        const Color line = withAlpha(color, major ? 0.9F : 0.4F);
        const float length = major ? 18.0F : dB % 3 == 0 ? 9.0F : 4.0F;
        rule(painter, input.max.x() + 3.0F, input.max.x() + 3.0F + length, y, line);
        rule(painter, output.min.x() - 3.0F - length, output.min.x() - 3.0F, y, line);
        if (!major) continue;
        rule(painter, input.min.x() - 9.0F, input.min.x() - 3.0F, y, line);
        rule(painter, output.max.x() + 3.0F, output.max.x() + 9.0F, y, line);
        print(painter, signedText(dB), {Weight::semibold, 9.0F, 0.3F}, color,
              {middle, std::min(std::floor(y), kLowestNumeralY) + 0.5F});
    }
}

/// One window for both read-outs, wide enough for their text at the smallest scale.
void paintPeakWindow(Painter& painter, const Rect& well) {
    constexpr Color kUnitInk = rgb(0x5A3A10, 0.85F);
    const Point input = Rect::of(layout::kInputPeak).centre();
    const Point output = Rect::of(layout::kOutputPeak).centre();
    const Point middle = (input + output) * 0.5F;
    const Rect window = Rect::around(middle, (well.max - well.min).x() - 4.0F, 24.0F);
    displayWindow(painter, window);
    painter.fill(rectangle(Rect::around(middle, 22.0F, 24.0F)), withAlpha(kUnitInk, 0.14F));
    print(painter, "dB", kLegend, kUnitInk, middle);

    const Point below{0.0F, 29.0F};
    print(painter, "IN", kCaption, kOnGraphite.strong, input + below);
    print(painter, "PEAK", kLegend, kOnGraphite.quiet, middle + below);
    print(painter, "OUT", kCaption, kOnGraphite.strong, output + below);
}

void paintMeters(Painter& painter) {
    const Rect well{{508.0F, 129.0F}, {688.0F, 647.0F}};
    const Shape glass = rectangle(well, 4.5F);
    bevel(painter, glass.grown(1.0F), 1.0F, -0.25F);
    recess(painter, glass, verticalGradient(well, rgb(0x121214), rgb(0x0A0A0C)), 3.0F);
    paintScale(painter);
    paintPeakWindow(painter, well);
}

void paintOversampling(Painter& painter) {
    const Rect socket = menuSocket(painter, layout::kOversamplingMenu, 3);
    print(painter, "OVERSAMPLING", kLegend, kOnGraphite.strong, {socket.max.x(), 112.0F},
          Align::right);

    // Below the open menu, what each of its rows is called.
    constexpr std::string_view kChoices[][2] = {{"x0", "RAW"}, {"x2", "BURN"}, {"x4", "WARM"}};
    Point at{kSideColumnX, layout::kOversamplingMenu.maxY + 14.0F};
    for (const auto& choice : kChoices) {
        print(painter, choice[0], kLegend, kOnGraphite.accent, at);
        print(painter, choice[1], kLegend, kOnGraphite.quiet, at + Point{0.0F, 13.0F});
        at += Point{0.0F, 36.0F};
    }
}

void paintVents(Painter& painter) {
    constexpr int kSlots = 24;
    for (int i = 0; i < kSlots; ++i) {
        const Shape slot =
            rectangle(Rect::around({kSideColumnX, 342.0F + 11.0F * i}, 26.0F, 4.0F), 2.0F);
        bevel(painter, slot.grown(1.0F), 1.0F, -0.17F);
        painter.fill(slot, rgb(0x09090A));
    }
}

}  // namespace

void paintMeterSection(Painter& painter) {
    insetPlate(painter, plateOutline());
    paintMeters(painter);
    paintOversampling(painter);
    paintVents(painter);
}

}  // namespace artwork
