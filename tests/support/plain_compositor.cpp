#include "support/plain_compositor.h"

#include <algorithm>
#include <cmath>

#include "ravok/gui/compositor/blue_noise.h"

namespace support {

using namespace ravok;

namespace {

Vector4 lit(Vector4 diffuse, Vector3 color, float intensity) {
    return diffuse * Vector4(color.x(), color.y(), color.z(), 0) * intensity;
}

}  // namespace

/// The edge pixels repeat outward.
float PlainCompositor::depthAt(int32_t x, int32_t y) const {
    const OwnedImage<L16>& depth = scene_.depth.level(0);
    return depth(std::clamp(x, 0, depth.width() - 1), std::clamp(y, 0, depth.height() - 1)).l;
}

Vector3 PlainCompositor::eyeAt(const Surface& surface) const {
    const float width = scene_.bounds().width();
    const float height = scene_.bounds().height();
    return Vector3(0.5F - surface.x / width, surface.y / height - 0.5F, 1).normalized();
}

PlainCompositor::Surface PlainCompositor::surfaceAt(int32_t x, int32_t y) const {
    const auto raw = [&](int i, int j) { return depthAt(x + i, y + j); };
    const auto d = [&](int i, int j) { return raw(i, j) * 0.00021482276F; };
    const float mean = 0.3811101F * d(0, 0) +
                       0.11811553F * (d(-1, 0) + d(1, 0) + d(0, -1) + d(0, 1)) +
                       0.03660695F * (d(-1, -1) + d(1, -1) + d(-1, 1) + d(1, 1));
    const auto e = [&](int i, int j) { return d(i, j) - mean; };
    const float sx = 0.03660695F * (e(1, -1) + e(1, 1) - e(-1, -1) - e(-1, 1)) +
                     0.11811553F * (e(1, 0) - e(-1, 0));
    const float sy = 0.03660695F * (e(-1, 1) + e(1, 1) - e(-1, -1) - e(1, -1)) +
                     0.11811553F * (e(0, 1) - e(0, -1));

    float cxx = 0;
    float cyy = 0;
    for (int i = -1; i <= 1; ++i) {
        cxx += raw(-1, i) - 2 * raw(0, i) + raw(1, i);
        cyy += raw(i, -1) - 2 * raw(i, 0) + raw(i, 1);
    }

    constexpr float kUnit = 1 / 255.0F;
    const RGBA8 diffuse = scene_.diffuse.level(0)(x, y);
    const RGBA8 material = scene_.material.level(0)(x, y);
    return {.x = x,
            .y = y,
            .diffuse = Vector4(diffuse.r, diffuse.g, diffuse.b, diffuse.a) * kUnit,
            .roughnessByte = material.r,
            .roughness = material.r * kUnit,
            .metalness = material.g * kUnit,
            .specular = material.b * kUnit,
            .normal = Vector3(-sx, sy, 0.38265884F).normalized(),
            .curvature = (cxx / 256) * (cxx / 256) + (cyy / 256) * (cyy / 256)};
}

Vector4 PlainCompositor::ambient(const Surface& s) const {
    float blurred = 0;
    for (int k = 1; k <= 4; ++k) blurred += scene_.depth.linearSample(k, s.x + 0.5F, s.y + 0.5F);
    const float occlusion = (depthAt(s.x, s.y) - 0.25F * blurred + 23040) * 4.340278e-5F;
    return s.diffuse * (ambientAmount * std::clamp(occlusion, 0.0F, 1.0F));
}

Vector4 PlainCompositor::shadow(const Surface& s) const {
    const float own = depthAt(s.x, s.y);
    float sum = 0;
    float weight = 1;
    for (int k = 1; k <= 10; ++k) {
        const auto passes = [&](int32_t x) {
            return std::clamp((own + k - depthAt(x, s.y - k)) / 15360 + 1, 0.0F, 1.0F);
        };
        weight *= 0.78F;
        sum += weight * (0.7F * passes(s.x - k) + passes(s.x + k));
    }
    return lit(s.diffuse, light1Color, 0.18100029F * sum);
}

Vector4 PlainCompositor::directional(const Surface& s) const {
    const float t = 0.24F - s.roughness * 0.5F;
    return lit(s.diffuse, light2Color, (dot(s.normal, light2Dir) * 0.5F + 0.5F - t) / (1 - t));
}

Vector4 PlainCompositor::specular(const Surface& s) const {
    const float e = std::exp(5.5F * (1 - s.roughness)) * 0.8F * 2.8F;
    const float exponent = e / (s.curvature * e * 4e-5F + 1);
    const float energy = (exponent + 1) / (e + 1);
    const Vector3 half = (eyeAt(s) + light3Dir).normalized();
    const float power = std::pow(std::max(dot(half, s.normal), 0.001F), exponent);
    return lit(s.diffuse, light3Color,
               10 * (1 - s.roughness) * (1 - 0.5F * s.metalness) * power * energy * s.specular);
}

Vector4 PlainCompositor::reflection(const Surface& s) const {
    if (skybox.levelCount() == 0) return {};
    const float width = skybox.level(0).width();
    const float height = skybox.level(0).height();
    int exponent = 0;
    const float mantissa = 2 * std::frexp(1 + s.curvature * width * height * 1e-5F, &exponent);
    const float level = s.roughnessByte * 0.023529412F + 0.5F * ((exponent - 1) + mantissa - 1);

    const Vector3 eye = eyeAt(s);
    const Vector3 r = eye - 2 * dot(s.normal, eye) * s.normal;
    const float sx = (0.5F - r.x() / 2) * (width - 1) + 0.5F;
    const float sy = (0.5F + r.y() / 2) * (height - 1) + 0.5F;
    const auto k = static_cast<int32_t>(level);
    const float fraction = level - k;
    const Vector4 sample = skybox.linearSample(k, sx, sy) * (1 - fraction) +
                           skybox.linearSample(k + 1, sx, sy) * fraction;
    return s.diffuse * sample * (skyboxAmount / 255 * s.metalness);
}

Vector4 PlainCompositor::emission(const Surface& s) const {
    const Mipmap<RGBA8>& map = scene_.diffuse;
    const float x = s.x + 0.5F;
    const float y = s.y + 0.5F;
    const float noise = 1 + 0.003F * (BLUE_NOISE_16x16[s.x % 16 * 16 + s.y % 16] - 127.5F);
    return 0.00134F *
           (map.linearSample(1, x, y) + map.linearSample(2, x, y) + map.linearSample(3, x, y) +
            map.cubicSample(4, x, y) + noise * map.cubicSample(5, x, y));
}

RGBA8 PlainCompositor::toneMap(Vector4 light) const {
    const auto excess = [&](size_t i) { return std::max(0.0F, light[i] - tonemapThreshold); };
    const float bleed =
        tonemapRatio / 3 * (0.212655F * excess(0) + 0.715158F * excess(1) + 0.072187F * excess(2));
    const auto byte = [&](size_t i) {
        return static_cast<uint8_t>(std::clamp(255.99F * (light[i] + bleed), 0.0F, 255.0F));
    };
    return {byte(0), byte(1), byte(2), 255};
}

void PlainCompositor::composite(ImageRef<RGBA8> output, const Box& area) const {
    for (int32_t y = area.minY; y < area.maxY; ++y) {
        for (int32_t x = area.minX; x < area.maxX; ++x) {
            const Surface s = surfaceAt(x, y);
            output(x, y) = toneMap(ambient(s) + shadow(s) + directional(s) + specular(s) +
                                   reflection(s) + emission(s));
        }
    }
}

}  // namespace support
