#include "artwork/materials.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artwork {
namespace {

Color scaled(const Color& color, float brightness) {
    const auto channel = [&](size_t i) { return std::min(color[i] * brightness, 1.0F); };
    return {channel(0), channel(1), channel(2), color.w()};
}

/// From -1 to 1, and the same on every machine.
float hashNoise(int32_t x, int32_t y) {
    uint32_t bits = static_cast<uint32_t>(x) * 0x9E3779B1U ^ static_cast<uint32_t>(y) * 0x85EBCA77U;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6DU;
    bits = (bits ^ bits >> 12) * 0x297A2D39U;
    return static_cast<float>(bits >> 16) / 32768.0F - 1.0F;
}

/// Noise that changes from row to row but only slowly along one, which PNG packs well.
float streaks(Point at) {
    constexpr float kLength = 90.0F;
    const auto row = static_cast<int32_t>(std::floor(at.y()));
    const float along = at.x() / kLength + hashNoise(-1, row) + 2.0F;
    const auto cell = static_cast<int32_t>(along);
    return std::lerp(hashNoise(cell, row), hashNoise(cell + 1, row), along - cell);
}

}  // namespace

Color metal(const Color& tint, Point tilt) {
    const float towardLamp = -dot(tilt, kShadowDirection);
    const float glint = smoothstep(0.35F, 0.7F, towardLamp);
    const float bounce = smoothstep(0.45F, 0.9F, -towardLamp);
    const float grazing = dot(tilt, tilt);
    return scaled(tint, 0.8F + 0.5F * towardLamp - 0.42F * grazing + 0.24F * glint + 0.3F * bounce);
}

Paint spunMetal(const Color& tint, Point centre) {
    return [=](Point at) {
        const Point offset = at - centre;
        const float angle = angleOf(offset) - angleOf(kShadowDirection);
        const float fans = std::pow(std::abs(std::cos(angle)), 5.0F);
        const float sideFans = std::pow(std::abs(std::sin(angle)), 14.0F);
        const float slope = -dot(direction(angleOf(offset)), kShadowDirection);
        const float sheen = 0.42F * fans + 0.13F * sideFans + 0.05F * slope - 0.17F;
        return scaled(tint, 0.86F + sheen * smoothstep(-0.5F, 2.0F, offset.magnitude()));
    };
}

Paint verticalGradient(const Rect& area, const Color& top, const Color& bottom) {
    return [=](Point at) {
        const float share = (at - area.min).y() / (area.max - area.min).y();
        return mix(top, bottom, std::clamp(share, 0.0F, 1.0F));
    };
}

Paint brushedPlate(const Rect& area, const Color& top, const Color& bottom, float grain) {
    return [=, base = verticalGradient(area, top, bottom)](Point at) {
        const float across = (at - area.min).x() / (area.max - area.min).x();
        const float sheen = smoothstep(0.62F, 0.0F, std::abs(across - 0.48F)) - 0.65F;
        // The same step in every channel, or their rounding would show as bands of hue.
        const float light = grain * (5.5F * sheen + streaks(at));
        return base(at) + Color{light, light, light, 0.0F};
    };
}

void castShadow(Painter& painter, const Shape& shape, float height, float strength) {
    painter.fill(shape.moved(kShadowDirection * height), withAlpha(kBlack, strength),
                 1.3F * height);
}

void bevel(Painter& painter, const Shape& shape, float width, float strength) {
    painter.fill(shape.grown(-width / 2).outline(width), [&](Point at) {
        const float light = -dot(shape.outward(at), kShadowDirection) * strength;
        return withAlpha(light > 0.0F ? kWhite : kBlack, std::abs(light));
    });
}

void recess(Painter& painter, const Shape& shape, const Paint& paint, float depth) {
    const Shape litFloor = shape.moved(kShadowDirection * (0.6F * depth));
    painter.fill(shape, [&](Point at) {
        return scaled(paint(at), 1.0F - 0.55F * smoothstep(-depth, depth, litFloor.distance(at)));
    });
}

void displayWindow(Painter& painter, const Rect& window) {
    const Shape glass = rectangle(window, 2.5F);
    const Shape bezel = glass.grown(2.0F);
    bevel(painter, bezel.grown(1.0F), 1.0F, -0.3F);
    painter.fill(bezel, rgb(0x141312));
    recess(painter, glass, verticalGradient(window, rgb(0xFBE3AE), rgb(0xF3C578)), 2.5F);
}

void screw(Painter& painter, Point centre, float angle) {
    constexpr float kRadius = 5.0F;
    const Shape head = circle(centre, kRadius);
    bevel(painter, head.grown(1.6F), 1.0F, -0.3F);
    painter.fill(head.grown(0.7F), withAlpha(kBlack, 0.8F));
    painter.fill(head,
                 [&](Point at) { return metal(rgb(0x77777A), (at - centre) * (0.7F / kRadius)); });
    const Shape socket = regularPolygon(centre, 2.8F, 6, angle);
    painter.fill(socket, rgb(0x0C0C0D));
    bevel(painter, socket.grown(0.6F), 0.6F, -0.35F);
}

}  // namespace artwork
