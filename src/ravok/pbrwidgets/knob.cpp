#include "ravok/pbrwidgets/knob.h"

#include <algorithm>
#include <cmath>

#include "ravok/graphics/draw.h"
#include "ravok/graphics/rounding.h"
#include "ravok/pbrwidgets/approach.h"
#include "ravok/pbrwidgets/color_mix.h"
#include "ravok/pbrwidgets/disc.h"

namespace ravok {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// Heights of the body.
constexpr uint16_t kTopDepth = 65535;
constexpr uint16_t kPushedDepth = 45000;
constexpr uint16_t kHollowDepth = 38400;  ///< at the bottom of the hollow's dip
constexpr float kHollowRim = 0.6F;        ///< where the dip begins, of the radius
constexpr float kCylinderBevel = 5;       ///< pixels
constexpr float kDomeFlat = 2;            ///< pixels
constexpr float kDomeExponent = 1.2F;
constexpr float kBodyEdge = 1;      ///< pixels over which the colour fades out
constexpr float kMaterialEdge = 5;  ///< pixels over which the material fades out
constexpr float kLEDCore = 0.714F;  ///< of an LED's radius, where its material is whole

/// 1 - dd / r²: a cone of weight.
auto coneShare(float radius) {
    return [squared = radius * radius](float dd) { return 1 - dd / squared; };
}

/// Whole out to `inner`, then falling linearly with the squared distance to 0 at `outer`.
auto rimShare(float inner, float outer) {
    const float innerSquared = inner * inner;
    const float span = outer * outer - innerSquared;
    return [=](float dd) { return dd < innerSquared ? 1.0F : 1 - (dd - innerSquared) / span; };
}

}  // namespace

UIKnob::UIKnob(UIContext& context, DraggableParameter param)
    : UIDragControl(context, flagPBR | flagAnimated, param) {}

float UIKnob::getValueAngle() const {
    const auto v = static_cast<float>(param().getNormalized());
    return getMinAngle() * (1 - v) + getMaxAngle() * v;
}

UIKnob::Geometry UIKnob::geometry() const {
    const KnobCircle circle(width(), height());
    return {circle, circle.radius * body.radius, pushedAnimation_};
}

Click UIKnob::onMouseClick(int x, int y, MouseButton, bool isDoubleClick, MouseState state) {
    if (!KnobCircle(width(), height()).contains(x, y)) return Click::notTaken;
    resetOnRequest(isDoubleClick, state);
    valueAtDragStart_ = param().getNormalized();
    dragTravel_ = 0;
    return Click::beginDrag;
}

void UIKnob::onMouseMove(int x, int y, int, int, MouseState) {
    mouseOverDisc_ = KnobCircle(width(), height()).contains(x, y);
    // Also off the disc: a subclass may glow for the whole element under the mouse.
    setDirtyWhole();
}

void UIKnob::onMouseExit() {
    UIDragControl::onMouseExit();
    mouseOverDisc_ = false;
    setDirtyWhole();
}

void UIKnob::onMouseDrag(int, int y, int, int dy, MouseState state) {
    dragTravel_ += DragStep::along(y, dy, height()).travel;
    const DragStep sinceStart{y, static_cast<float>(dragTravel_)};
    const std::optional<double> value = draggedValue(valueAtDragStart_, sinceStart, state);
    if (!value) return;
    const double rounded = roundParamValue(*value, state);
    if (rounded == valueAtDragStart_) return;
    param().setFromGUINormalized(rounded);
    valueAtDragStart_ = rounded;
    dragTravel_ = 0;
}

void UIKnob::onAnimate(double dt, double) {
    if (approach(pushedAnimation_, isDragged() ? 1.0F : 0.0F, dt, animationRate)) setDirtyWhole();
}

void UIKnob::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                       ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects) {
    if (trail.visible) drawTrail(diffuseMap, dirtyRects);
    drawKnob(diffuseMap, depthMap, materialMap, dirtyRects);
}

void UIKnob::drawTrail(ImageRef<RGBA8> diffuseMap, std::span<const Box> dirtyRects) {
    const Geometry shape = geometry();
    const float rMin = trail.radiusMin * shape.circle.radius;
    const float rMax = trail.radiusMax * shape.circle.radius;
    const Vector2 centre =
        shape.circle.centre + Vector2(trail.offsetX, trail.offsetY) * shape.radius;

    const float min = getMinAngle();
    const float base = getBaseAngle();
    const float value = getValueAngle();
    const float max = getMaxAngle();
    RGBA8 lit =
        trail.useColourBelowBase && base > value ? trail.diffuseBelowBase : trail.diffuseLit;
    if (isDragged()) lit = raiseAlpha(lit, lit.a);

    // The arc from the minimum to the maximum, lit between the base and the value.
    const float low = std::min(base, value);
    const float high = std::max(base, value);
    for (const Box& rect : dirtyRects) {
        const ImageRef<RGBA8> part = diffuseMap.crop(rect);
        const float x = centre.x() - static_cast<float>(rect.minX);
        const float y = centre.y() - static_cast<float>(rect.minY);
        aaFillSector(part, x, y, rMin, rMax, min, low, trail.diffuseUnlit);
        aaFillSector(part, x, y, rMin, rMax, low, high, lit);
        aaFillSector(part, x, y, rMin, rMax, high, max, trail.diffuseUnlit);
    }
}

void UIKnob::drawKnob(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                      ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects) {
    const Geometry shape = geometry();
    for (const Box& rect : dirtyRects) {
        const Vector2 centre = shape.circle.centre - Vector2(static_cast<float>(rect.minX),
                                                             static_cast<float>(rect.minY));
        const ImageRef<RGBA8> diffuse = diffuseMap.crop(rect);
        const ImageRef<L16> depth = depthMap.crop(rect);
        const ImageRef<RGBA8> material = materialMap.crop(rect);
        drawBody(diffuse, depth, material, centre, shape);
        drawLEDs(diffuse, depth, material, centre, shape);
    }
}

uint8_t UIKnob::emissive() const {
    if (isDragged()) return body.emissiveDragged;
    return mouseOverDisc_ ? body.emissiveHovered : body.emissiveIdle;
}

void UIKnob::drawBody(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                      ImageRef<RGBA8> materialMap, Vector2 centre, const Geometry& shape) const {
    const float x = centre.x();
    const float y = centre.y();
    const float r = shape.radius;
    const float p = shape.pushed;
    const L16 pushedDepth{
        static_cast<uint16_t>(truncateToInt((1 - p) * kTopDepth + p * kPushedDepth + 0.5F))};

    switch (body.shape) {
        case KnobShape::hollow: {
            const float rim = std::max(0.0F, kHollowRim * r);
            aaSoftDisc(depthMap, x, y, rim, r, L16{kTopDepth});
            shadeDisc(depthMap, x, y, rim, L16{kHollowDepth}, coneShare(rim));
            break;
        }
        case KnobShape::cylinder:
            aaSoftDisc(depthMap, x, y, std::max(0.0F, r - kCylinderBevel), r, pushedDepth);
            break;
        case KnobShape::cone: aaSoftDisc(depthMap, x, y, 0, r, pushedDepth); break;
        case KnobShape::dome:
            aaSoftDisc(depthMap, x, y, std::min(kDomeFlat, r), r, pushedDepth, 1, kDomeExponent);
            break;
    }

    RGBA8 color = body.diffuse;
    color.a = emissive();
    shadeDisc(diffuseMap, x, y, r, color, rimShare(std::max(0.0F, r - kBodyEdge), r));
    shadeDisc(materialMap, x, y, r, body.material, rimShare(std::max(0.0F, r - kMaterialEdge), r));
}

void UIKnob::drawLEDs(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                      ImageRef<RGBA8> materialMap, Vector2 centre, const Geometry& shape) const {
    const float p = shape.pushed;
    const float distance = ((1 - p) * leds.distance + p * leds.distancePushed) * shape.radius;
    const RGBA8 color = mixColors(leds.diffuseUnlit, leds.diffuseLit, p, MixRounding::truncate);
    // Drawing angles turn from the x axis, knob angles from the y axis.
    const float pointer = getValueAngle() + 0.5F * std::numbers::pi_v<float>;

    for (int32_t i = 0; i < leds.count; ++i) {
        const float offset = kTurn * static_cast<float>(i) / static_cast<float>(leds.count);
        const float a = pointer + offset;
        const float x = centre.x() + std::sin(a) * distance;
        const float y = centre.y() - std::cos(a) * distance;
        // 1 for the pointer, falling to -1 for an LED opposite it.
        const float t =
            2 * std::abs(offset - std::numbers::pi_v<float>) / std::numbers::pi_v<float> - 1;
        const float r =
            std::max(0.0F, t * leds.radiusMax + (1 - t) * leds.radiusMin) * shape.radius;

        shadeDisc(depthMap, x, y, r, L16{leds.depth}, coneShare(r));
        shadeDisc(diffuseMap, x, y, r, color, coneShare(r));
        shadeDisc(materialMap, x, y, r, leds.material, rimShare(kLEDCore * r, r));
    }
}

}  // namespace ravok
