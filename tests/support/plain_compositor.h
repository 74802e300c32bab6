#pragma once

#include <cstdint>

#include "ravok/math/vector.h"
#include "support/pbr_scene.h"

namespace support {

/// The lighting equations of the PBR compositor, one pixel at a time and with nothing kept between
/// pixels.
class PlainCompositor {
public:
    struct Surface {
        int32_t x, y;
        ravok::Vector4 diffuse;  ///< 0 .. 1
        uint8_t roughnessByte;
        float roughness, metalness, specular;
        ravok::Vector3 normal;
        float curvature;
    };

    explicit PlainCompositor(const PBRScene& scene) : scene_(scene) {}

    Surface surfaceAt(int32_t x, int32_t y) const;

    // What each pass adds to the accumulator.
    ravok::Vector4 ambient(const Surface& surface) const;
    ravok::Vector4 shadow(const Surface& surface) const;
    ravok::Vector4 directional(const Surface& surface) const;
    ravok::Vector4 specular(const Surface& surface) const;
    ravok::Vector4 reflection(const Surface& surface) const;
    ravok::Vector4 emission(const Surface& surface) const;

    ravok::RGBA8 toneMap(ravok::Vector4 light) const;

    void composite(ravok::ImageRef<ravok::RGBA8> output, const ravok::Box& area) const;

    float ambientAmount = 0.08125F;
    ravok::Vector3 light1Color{0.325F, 0.325F, 0.325F};
    ravok::Vector3 light2Dir{0, 0.99503720F, 0.09950372F};
    ravok::Vector3 light2Color{0.481F, 0.481F, 0.481F};
    ravok::Vector3 light3Dir{0, 0.99503720F, 0.09950372F};
    ravok::Vector3 light3Color{0.26F, 0.26F, 0.26F};
    float skyboxAmount = 0.52F;
    ravok::Mipmap<ravok::RGBA8> skybox;
    float tonemapThreshold = 1.0F;
    float tonemapRatio = 0.3F;

private:
    float depthAt(int32_t x, int32_t y) const;
    ravok::Vector3 eyeAt(const Surface& surface) const;

    const PBRScene& scene_;
};

}  // namespace support
