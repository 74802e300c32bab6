#include "artwork/pictures.h"

#include <algorithm>

#include "artwork/sections.h"
#include "plugin/filter_client.h"
#include "plugin/gui/layout.h"

namespace artwork {
namespace {

namespace layout = plugin::layout;

/// The grip is pale when idle and dark when hovered, so its corner has a colour between the two,
/// and is large enough to hold it at the smallest scale.
void paintGripCorner(Painter& painter, const Rect& panel) {
    constexpr float kSide = layout::kGripSize / std::min(layout::kScales) + 5.0F;
    constexpr float kBeyond = 10.0F;
    const Point corner = panel.max + Point{kBeyond, kBeyond};
    const float leg = kSide + 2 * kBeyond;
    const Shape cap = polygon({corner, corner - Point{leg, 0.0F}, corner - Point{0.0F, leg}});
    painter.fill(cap.grown(0.8F), withAlpha(kBlack, 0.55F));
    painter.fill(cap, verticalGradient(cap.bounds, rgb(0xDC5033), kSignalRed));
    bevel(painter, cap, 1.0F, 0.45F);
}

void paintFaceplate(Painter& painter, const Rect& panel) {
    painter.fill(rectangle(panel.grown(1.0F)),
                 brushedPlate(panel, rgb(0xE6E1D4), rgb(0xCFCABD), 0.011F));
    paintGripCorner(painter, panel);
    bevel(painter, rectangle(panel), 1.5F, 0.5F);
}

Picture drawBackground() {
    const auto client = ravok::Client::create<plugin::RavokFilterClient>();
    const Rect panel = Rect::of({0, 0, layout::kWidth, layout::kHeight});
    Painter painter(panel, layout::kWidth, layout::kHeight);
    paintFaceplate(painter, panel);
    paintBrand(painter, client->info());
    paintFilterSection(painter, *client);
    paintLevelSection(painter, *client);
    paintMeterSection(painter);
    paintSignalPath(painter);

    Picture picture(layout::kWidth, layout::kHeight);
    painter.resolve(picture.toRef(), kBlack);
    return picture;
}

Picture drawCutoffKnob() {
    return drawKnobStrip(layout::kCutoffKnob, cutoffDial(), 128, layout::kKnobFrames);
}

Picture drawLevelKnob() {
    return drawKnobStrip(layout::kMixKnob, levelDial(layout::kMixKnob), 97, layout::kKnobFrames);
}

Picture drawResonanceKnob() {
    return drawKnobStrip(layout::kResonanceKnob, resonanceDial(), 96, layout::kResonanceFrames);
}

constexpr Resource kResources[] = {
    {"ravok-filter-2026-free.png", drawBackground, encodeInFullColor},
    {"knob-cutoff.png", drawCutoffKnob, encodeWithPalette},
    {"knob-level.png", drawLevelKnob, encodeWithPalette},
    {"knob-resonance.png", drawResonanceKnob, encodeInFullColor},
    {"switch-on.png", [] { return drawSwitch(true); }, encodeInFullColor},
    {"switch-off.png", [] { return drawSwitch(false); }, encodeInFullColor},
};

}  // namespace

std::span<const Resource> resources() {
    return kResources;
}

}  // namespace artwork
