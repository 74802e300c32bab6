#include "artwork/controls.h"

#include <algorithm>
#include <cmath>

#include "artwork/materials.h"
#include "artwork/painter.h"
#include "plugin/gui/layout.h"

namespace artwork {
namespace {

namespace layout = plugin::layout;

constexpr float kSweep = degrees(270.0F);
constexpr Color kDishRim = rgb(0x0B0B0C);

/// The radii of a knob's parts, from the outside in.
struct KnobParts {
    explicit KnobParts(const Dial& dial)
        : centre(dial.centre),
          arcWidth(0.075F * dial.radius),
          arc(dial.radius - 3.0F - arcWidth / 2),
          collar(arc - arcWidth / 2 - 0.1F * dial.radius),
          chamfer(0.85F * collar),
          cap(chamfer - 1.6F) {}

    Point centre;
    float arcWidth;
    float arc;
    float collar;
    float chamfer;
    float cap;
};

void paintDish(Painter& painter, const Dial& dial, const KnobParts& parts) {
    const Shape dish = circle(dial.centre, dial.radius);
    painter.fill(dish, kDishRim);
    painter.fill(dish.grown(-1.5F), verticalGradient(dish.bounds, rgb(0x121214), rgb(0x2A2A2D)));
    painter.fill(arc(dial.centre, parts.arc, Dial::angleAt(0), Dial::angleAt(1), parts.arcWidth),
                 rgb(0x47433D));
}

void paintValueArc(Painter& painter, const KnobParts& parts, float angle) {
    const Shape lit = arc(parts.centre, parts.arc, Dial::angleAt(0), angle, parts.arcWidth);
    painter.fill(lit.grown(0.4F), withAlpha(rgb(0xFF6A00), 0.45F), 2.0F);
    painter.fill(lit, kAmber);
    painter.fill(lit.grown(-0.3F * parts.arcWidth), withAlpha(rgb(0xFFE2A8), 0.6F), 0.6F);
}

/// The knurls turn with the knob; the light on them does not.
void paintCollar(Painter& painter, const KnobParts& parts, float angle) {
    const float knurls = std::round(1.05F * parts.collar);
    painter.fill(
        circle(parts.centre, parts.collar) - circle(parts.centre, parts.cap), [&](Point at) {
            const Point out = (at - parts.centre).normalized();
            const Point along{-out.y(), out.x()};
            const float phase = knurls * (angleOf(out) - angle);
            const Color ridge = metal(kAluminium, out * 0.6F + along * (0.3F * std::sin(phase)));
            return mix(ridge, kBlack, 0.22F * (1.0F - std::cos(phase)));
        });
}

/// All that looks the same at every angle and lies above the collar.
void paintCap(Painter& painter, const KnobParts& parts) {
    painter.fill(circle(parts.centre, parts.chamfer), [&](Point at) {
        return mix(metal(kAluminium, direction(angleOf(at - parts.centre)) * 0.62F), kWhite, 0.2F);
    });
    painter.fill(circle(parts.centre, parts.cap), spunMetal(kAluminium, parts.centre));
}

void paintPointer(Painter& painter, const KnobParts& parts, float angle) {
    const Point out = direction(angle);
    const float width = 1.6F + 0.055F * parts.collar;
    const Shape groove =
        stroke({parts.centre + out * (0.3F * parts.cap), parts.centre + out * parts.collar},
               width) &
        circle(parts.centre, parts.collar);
    painter.fill(groove.moved(kShadowDirection * 0.7F) & circle(parts.centre, parts.chamfer),
                 withAlpha(kWhite, 0.7F));
    painter.fill(groove, rgb(0x161515));
}

void paintNut(Painter& painter, Point centre) {
    const Shape washer = circle(centre, 20.0F);
    castShadow(painter, washer, 1.5F, 0.6F);
    painter.fill(washer, spunMetal(rgb(0x8B8B8C), centre));
    bevel(painter, washer, 1.0F, 0.5F);

    const Shape nut = regularPolygon(centre, 16.0F, 6, degrees(30.0F)).grown(1.0F);
    castShadow(painter, nut, 1.8F, 0.65F);
    painter.fill(nut, [&](Point at) { return metal(kAluminium, nut.outward(at) * 0.6F); });
    painter.fill(circle(centre, 13.6F), spunMetal(kAluminium, centre));

    painter.fill(circle(centre, 10.6F), withAlpha(kBlack, 0.6F));
    painter.fill(circle(centre, 10.0F),
                 [&](Point at) { return metal(kAluminium, (at - centre) * 0.07F); });
    painter.fill(circle(centre, 7.4F), rgb(0x0A0A0B));
}

/// A rod that thickens toward its round tip, which is nearer to the eye.
void paintLever(Painter& painter, Point pivot, float reach) {
    constexpr float kRootRadius = 4.0F;
    constexpr float kTipRadius = 6.6F;
    const auto tilt = [=](Point at) {
        const float along = std::clamp((at - pivot).y() / reach, 0.0F, 1.0F);
        return (at - pivot - Point{0.0F, along * reach}) /
               std::lerp(kRootRadius, kTipRadius, along);
    };
    const Shape lever{Rect{pivot, pivot}.grown(std::abs(reach) + kTipRadius),
                      [=](Point at) { return (tilt(at).magnitude() - 1.0F) * kRootRadius; }};
    painter.fill(lever.moved({2.0F, 2.5F}), withAlpha(kBlack, 0.6F), 2.2F);
    painter.fill(lever.grown(0.4F), rgb(0x1B1B1C));
    painter.fill(lever, [&](Point at) {
        const float depth = smoothstep(0.6F, -0.2F, (at - pivot).y() / reach);
        const float glint = smoothstep(0.45F, 0.0F, std::abs(tilt(at).x() + 0.3F));
        return mix(mix(metal(kWhite, tilt(at) * 0.9F), kWhite, 0.6F * glint), kBlack,
                   0.55F * depth);
    });
    const Point tip = pivot + Point{0.0F, reach};
    painter.fill(circle(tip, kTipRadius - 0.4F), [&](Point at) {
        const Point lean = (at - tip) / kTipRadius;
        const float glint = smoothstep(0.5F, 0.0F, (lean + kShadowDirection * 0.4F).magnitude());
        return mix(metal(rgb(0xF0F0EE), lean * 0.85F), kWhite, glint);
    });
}

}  // namespace

float Dial::angleAt(float value) {
    return (value - 0.5F) * kSweep;
}

Dial cutoffDial() {
    return {Rect::of(layout::kCutoffKnob).centre(), 57.0F};
}

Dial resonanceDial() {
    return {Rect::of(layout::kResonanceKnob).centre(), 44.0F};
}

Dial levelDial(const ravok::Box& knob) {
    // Over the gain labels, which stand a little to the left of the knobs' boxes.
    return {{Rect::of(layout::kInputGainLabel).centre().x(), Rect::of(knob).centre().y()}, 43.0F};
}

Picture drawKnobStrip(const ravok::Box& knob, const Dial& dial, int32_t side, int32_t frames) {
    const KnobParts parts(dial);
    Painter dish(Rect::of(knob), side, side);
    paintDish(dish, dial, parts);
    dish.fill(circle(dial.centre, parts.collar).moved(kShadowDirection * 2.5F), kBlack, 3.0F);

    Picture strip(side, side * frames);
    for (int32_t frame = 0; frame < frames; ++frame) {
        const float angle = Dial::angleAt(static_cast<float>(frame) / (frames - 1));
        Painter painter = dish;
        paintValueArc(painter, parts, angle);
        paintCollar(painter, parts, angle);
        paintCap(painter, parts);
        paintPointer(painter, parts, angle);
        painter.resolve(strip.toRef().crop(ravok::Box::rectangle(0, frame * side, side, side)),
                        kDishRim);
    }
    return strip;
}

Picture drawSwitch(bool on) {
    constexpr float kLeverReach = 20.0F;
    const ravok::Box box = layout::kModeSwitch;
    const Point centre = Rect::of(box).centre();
    Painter painter(Rect::of(box), box.width(), box.height());
    paintNut(painter, centre);
    paintLever(painter, centre, on ? -kLeverReach : kLeverReach);

    Picture picture(box.width(), box.height());
    painter.resolve(picture.toRef(), kBlack);
    return picture;
}

}  // namespace artwork
