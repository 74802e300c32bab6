#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "artwork/controls.h"
#include "artwork/lettering.h"
#include "artwork/sections.h"
#include "plugin/gui/layout.h"
#include "plugin/parameters/parameter_index.h"
#include "ravok/client/params.h"

namespace artwork {
namespace {

namespace layout = plugin::layout;

/// A tick at a plain value; a short one if it has no text.
struct Mark {
    double value;
    std::string_view text = {};
};

/// Where the first and the last text of a scale stand, as seen from their ticks.
enum class Ends { below, beside };

constexpr double kSilence = -std::numeric_limits<double>::infinity();

// clang-format off
constexpr Mark kCutoffMarks[] = {
    {300, "300"}, {1000}, {2000, "2k"}, {3000}, {4000, "4k"}, {5000}, {6000, "6k"}, {7000},
    {8000, "8k"}, {9000}, {10000, "10k"}, {11000}, {12000, "12k"}};
constexpr Mark kGainMarks[] = {
    {kSilence, "−∞"}, {-24}, {-12, "−12"}, {-6}, {0, "0"}, {3}, {6, "+6"}, {9}, {12, "+12"}, {15},
    {18, "+18"}, {21}, {24, "+24"}};
constexpr Mark kMixMarks[] = {
    {0, "DRY"}, {12.5}, {25, "25"}, {37.5}, {50, "50"}, {62.5}, {75, "75"}, {87.5}, {100, "WET"}};
// clang-format on

std::string capitals(std::string_view text) {
    std::string result(text);
    for (char& letter : result) letter = static_cast<char>(std::toupper(letter));
    return result;
}

void caption(Painter& painter, const ravok::Parameter& parameter, const Ink& ink, Point at) {
    print(painter, capitals(parameter.name()), kCaption, ink.strong, at);
}

/// The bright ring that a dial is seated in.
void dialSeat(Painter& painter, const Dial& dial) {
    const Shape ring = circle(dial.centre, dial.radius + 1.6F);
    castShadow(painter, ring, 1.6F, 0.45F);
    painter.fill(ring, [&](Point at) {
        return metal(rgb(0xB4B4B4), direction(angleOf(at - dial.centre)) * 0.55F);
    });
    painter.fill(circle(dial.centre, dial.radius), kBlack);
}

void tick(Painter& painter, const Dial& dial, float angle, bool major, const Color& color) {
    const Point out = direction(angle);
    const float inner = dial.radius + 5.0F;
    const float outer = inner + (major ? 4.0F : 1.5F);
    painter.fill(
        stroke({dial.centre + out * inner, dial.centre + out * outer}, major ? 1.5F : 1.1F), color);
}

/// Sets a text beyond its tick, with the same gap whatever its width and angle.
void tickLabel(Painter& painter, const Dial& dial, float angle, std::string_view text,
               const Type& type, const Color& color, Ends ends = Ends::below) {
    constexpr float kGap = 3.5F;
    const Point out = direction(angle);
    const Rect box = textBounds(text, type, {});
    const Point half = (box.max - box.min) * 0.5F;
    Point toCentre{half.x() * std::clamp(1.25F * out.x(), -1.0F, 1.0F),
                   half.y() * std::clamp(1.25F * out.y(), -1.0F, 1.0F)};
    if (ends == Ends::beside && out.y() > 0.5F)
        toCentre = {std::copysign(half.x() + 2.0F, out.x()), -1.0F};
    print(painter, text, type, color, dial.centre + out * (dial.radius + 9.0F + kGap) + toCentre);
}

void scale(Painter& painter, const Dial& dial, const ravok::Parameter& parameter,
           std::span<const Mark> marks, const Ink& ink, Ends ends) {
    dialSeat(painter, dial);
    for (const Mark& mark : marks) {
        const float angle = Dial::angleAt(static_cast<float>(parameter.toNormalized(mark.value)));
        const bool major = !mark.text.empty();
        tick(painter, dial, angle, major, major ? ink.strong : ink.quiet);
        if (major) tickLabel(painter, dial, angle, mark.text, kNumeral, ink.quiet, ends);
    }
}

/// The window under a dial, at the height of its value label.
Rect valueWindow(Painter& painter, const Dial& dial, const ravok::Box& label, float width) {
    const Rect window = Rect::around({dial.centre.x(), Rect::of(label).centre().y()}, width, 30.0F);
    displayWindow(painter, window);
    return window;
}

// The cutoff and mix labels stand to the right of their dials; a symbol fills the room beside them.

constexpr Color kSymbolInk = rgb(0x5A3A10, 0.75F);

void lowPassSymbol(Painter& painter, Point at) {
    painter.fill(stroke({at + Point{-6.0F, -3.5F}, at + Point{-0.5F, -3.5F},
                         at + Point{1.3F, -2.9F}, at + Point{2.5F, -1.2F}, at + Point{5.0F, 5.0F}},
                        1.6F),
                 kSymbolInk);
}

void blendSymbol(Painter& painter, Point at) {
    const Shape disc = circle(at, 5.0F);
    painter.fill(disc.outline(1.4F) | (disc & rectangle(disc.bounds).moved({5.0F, 0.0F})),
                 kSymbolInk);
}

void paintCutoff(Painter& painter, const ravok::Parameter& cutoff, float captionY) {
    const Dial dial = cutoffDial();
    caption(painter, cutoff, kOnGraphite, {dial.centre.x(), captionY});
    scale(painter, dial, cutoff, kCutoffMarks, kOnGraphite, Ends::below);
    const Rect window = valueWindow(painter, dial, layout::kCutoffLabel, 121.0F);
    lowPassSymbol(painter, {window.min.x() + 12.5F, window.centre().y()});
}

void paintResonance(Painter& painter, const ravok::EnumParameter& resonance) {
    const Dial dial = resonanceDial();
    caption(painter, resonance, kOnGraphite, dial.centre - Point{0.0F, 80.0F});
    dialSeat(painter, dial);
    for (int choice = 0; choice <= resonance.maxValue(); ++choice) {
        const double value = resonance.toNormalized(choice);
        std::array<char, 16> name{};
        resonance.stringFromNormalizedValue(value, name);
        const float angle = Dial::angleAt(static_cast<float>(value));
        tick(painter, dial, angle, true, kOnGraphite.strong);
        tickLabel(painter, dial, angle, name.data(), kLegend, kOnGraphite.quiet);
    }
}

/// Mode chooses how often each sample runs through the ladder.
void paintMode(Painter& painter, const ravok::Parameter& mode) {
    const Point centre = Rect::of(layout::kModeSwitch).centre();
    caption(painter, mode, kOnGraphite, centre - Point{0.0F, 55.0F});
    print(painter, "2 PASS", kLegend, kOnGraphite.quiet, centre - Point{0.0F, 37.0F});
    print(painter, "4 PASS", kLegend, kOnGraphite.quiet, centre + Point{0.0F, 37.0F});
}

/// The foot of the filter's plate says what the plug-in is.
void paintNamePlate(Painter& painter, const Rect& inner) {
    const float y = inner.max.y() - 2.0F;
    rule(painter, inner.min.x(), inner.max.x(), y - 18.0F, kOnGraphite.rule);
    print(painter, "SATURATING LADDER LOW-PASS", {Weight::bold, 8.0F, 1.9F},
          withAlpha(kOnGraphite.quiet, 0.8F), {inner.centre().x(), y});
    screw(painter, {inner.min.x() + 5.0F, y}, degrees(17.0F));
    screw(painter, {inner.max.x() - 5.0F, y}, degrees(44.0F));
}

Rect paintLevelKnob(Painter& painter, const ravok::Parameter& parameter, const ravok::Box& knob,
                    const ravok::Box& label, std::span<const Mark> marks) {
    const Dial dial = levelDial(knob);
    caption(painter, parameter, kOnFaceplate, dial.centre - Point{0.0F, 80.0F});
    scale(painter, dial, parameter, marks, kOnFaceplate, Ends::beside);
    return valueWindow(painter, dial, label, 96.0F);
}

}  // namespace

void paintFilterSection(Painter& painter, const ravok::Client& client) {
    constexpr float kPadding = 16.0F;
    constexpr float kCaptionY = 53.0F;
    const Rect plate{{kMargin, kMargin}, {kLeftColumnEnd, kLowerRuleY}};
    insetPlate(painter, rectangle(plate, 6.0F));
    sectionTitle(painter, "FILTER", kOnGraphite, {plate.min.x() + kPadding, kTitleY},
                 plate.max.x() - kPadding);

    paintCutoff(painter, client.param(plugin::kCutoff), kCaptionY);
    const Rect stage = menuSocket(painter, layout::kStageMenu, 1);
    caption(painter, client.param(plugin::kStage), kOnGraphite, {stage.centre().x(), kCaptionY});
    paintMode(painter, client.param(plugin::kMode));
    paintResonance(painter, client.param<ravok::EnumParameter>(plugin::kResonance));
    paintNamePlate(painter, plate.grown(-kPadding));
}

void paintLevelSection(Painter& painter, const ravok::Client& client) {
    sectionTitle(painter, "LEVELS", kOnFaceplate, {kMiddleColumnStart, kTitleY}, kMiddleColumnEnd);
    paintLevelKnob(painter, client.param(plugin::kInputGain), layout::kInputGainKnob,
                   layout::kInputGainLabel, kGainMarks);
    rule(painter, kMiddleColumnStart, kMiddleColumnEnd, 260.0F, kOnFaceplate.rule);
    const Rect mixWindow = paintLevelKnob(painter, client.param(plugin::kMix), layout::kMixKnob,
                                          layout::kMixLabel, kMixMarks);
    blendSymbol(painter, {mixWindow.min.x() + 14.0F, mixWindow.centre().y()});
    rule(painter, kMiddleColumnStart, kMiddleColumnEnd, kLowerRuleY - 1.0F, kOnFaceplate.rule);
    paintLevelKnob(painter, client.param(plugin::kOutputGain), layout::kOutputGainKnob,
                   layout::kOutputGainLabel, kGainMarks);
}

}  // namespace artwork
