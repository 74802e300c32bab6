#pragma once

// The passes of the PBR compositor, in the order they run. The first derives the surface's shape,
// the last writes the output, and each one between adds a term to the tile's accumulator.
//
// Directions have x to the right, y up and z toward the viewer; they point toward the light.
// Colours are linear multipliers.

#include <array>
#include <string_view>

#include "ravok/core/vec.h"
#include "ravok/cpu/simd.h"
#include "ravok/graphics/image.h"
#include "ravok/graphics/mipmap.h"
#include "ravok/gui/compositor/compositor_pass.h"
#include "ravok/gui/compositor/tile.h"
#include "ravok/math/vector.h"

namespace ravok {

/// From the top of the editor and slightly from the front: the unit vector along (0, 1, 0.1).
constexpr Vector3 kDefaultLightDirection{0.0F, 0.99503720F, 0.09950372F};

/// Normals and curvature, from the 3 x 3 pixels of depth around each pixel.
class PassComputeNormal final : public CompositorPass {
public:
    using CompositorPass::CompositorPass;
    std::string_view name() const override { return "ravok.gui.legacypbr.PassComputeNormal"; }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;
};

/// Ambient light, darkened where a pixel lies below its blurred surroundings.
class PassAmbientOcclusion final : public CompositorPass {
public:
    using CompositorPass::CompositorPass;
    std::string_view name() const override { return "ravok.gui.legacypbr.PassAmbientOcclusion"; }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;

    float amount = 0.08125F;
};

/// Light 1: from above, casting soft shadows down both diagonals.
class PassObliqueShadowLight final : public CompositorPass {
public:
    using CompositorPass::CompositorPass;
    std::string_view name() const override { return "ravok.gui.legacypbr.PassObliqueShadowLight"; }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;

    Vector3 color{0.325F, 0.325F, 0.325F};
};

/// Light 2: diffuse, wrapping further around rough surfaces.
class PassDirectionalLight final : public CompositorPass {
public:
    using CompositorPass::CompositorPass;
    std::string_view name() const override { return "ravok.gui.legacypbr.PassDirectionalLight"; }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;

    Vector3 direction = kDefaultLightDirection;
    Vector3 color{0.481F, 0.481F, 0.481F};
};

/// Light 3: a highlight, sharpest on smooth and flat surfaces.
class PassSpecularLight final : public CompositorPass {
public:
    explicit PassSpecularLight(int threadCount);
    std::string_view name() const override { return "ravok.gui.legacypbr.PassSpecularLight"; }
    void resizeBuffers(int32_t width, int32_t height, int32_t areaMaxWidth,
                       int32_t areaMaxHeight) override;
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;

    Vector3 direction = kDefaultLightDirection;
    Vector3 color{0.26F, 0.26F, 0.26F};

private:
    /// The highlights of four pixels, each of them strength * base ^ exponent.
    struct Lobes {
        simd::F32x4 base;
        simd::F32x4 exponent;
        simd::F32x4 strength;
    };

    Lobes lobesAt(const tile::Row& row, const tile::Eye& eye, int32_t column) const;

    std::array<float, 256> exponents_;          ///< For each roughness byte.
    Vec<Vec<Lobes, alignof(Lobes)>> lobeRows_;  ///< One row of a tile for each thread.
};

/// A picture of the surroundings, mirrored in metal. Adds nothing until it has been given one.
class PassSkyboxReflections final : public CompositorPass {
public:
    using CompositorPass::CompositorPass;
    std::string_view name() const override { return "ravok.gui.legacypbr.PassSkyboxReflections"; }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;

    void setSkybox(OwnedImage<RGBA8> picture);

    float amount = 0.52F;

private:
    Mipmap<RGBA8> skybox_;
};

/// The glow around emissive areas, from the diffuse map's lower levels. Those hold the colour
/// squared and weighted by its alpha.
class PassEmissiveContribution final : public CompositorPass {
public:
    using CompositorPass::CompositorPass;
    std::string_view name() const override {
        return "ravok.gui.legacypbr.PassEmissiveContribution";
    }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;
};

/// Writes opaque pixels. Light above the threshold bleeds into all three channels, so that
/// over-bright colours drift toward white.
class PassClampAndConvertTo8bit final : public CompositorPass {
public:
    using CompositorPass::CompositorPass;
    std::string_view name() const override {
        return "ravok.gui.legacypbr.PassClampAndConvertTo8bit";
    }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override;

    float tonemapThreshold = 1.0F;
    float tonemapRatio = 0.3F;
};

}  // namespace ravok
