#pragma once

#include <cstddef>
#include <cstdint>

#include "ravok/core/vec.h"
#include "ravok/graphics/image.h"
#include "ravok/gui/compositor/multipass_compositor.h"
#include "ravok/math/vector.h"

namespace ravok {

/// Lights the PBR layer with the eight passes of pbr_passes.h.
class PBRCompositor : public MultipassCompositor {
public:
    /// The positions of the passes, for `getPass`.
    enum PassPosition : size_t {
        kNormalPass,
        kAmbientPass,
        kShadowPass,
        kDirectionalPass,
        kSpecularPass,
        kSkyboxPass,
        kEmissivePass,
        kOutputPass,
    };

    explicit PBRCompositor(const CompositorCreationContext& context);

    void resizeBuffers(int32_t width, int32_t height, int32_t areaMaxWidth,
                       int32_t areaMaxHeight) override;

    // Not while tiles are being composited. Values are taken as they are: normalise directions.
    void light1Color(Vector3 color);
    void light2Dir(Vector3 direction);
    void light2Color(Vector3 color);
    void light3Dir(Vector3 direction);
    void light3Color(Vector3 color);
    void skyboxAmount(float amount);
    void ambientLight(float amount);
    void tonemapThreshold(float threshold);
    void tonemapRatio(float ratio);

protected:
    void compositeOneTile(int threadIndex, const Box& area, CompositorPassBuffers buffers) override;

private:
    // One of each for every pool thread.
    Vec<OwnedImage<RGBf>> normalBuffers_;
    Vec<OwnedImage<RGBAf>> accumBuffers_;
    Vec<OwnedImage<Lf>> curvatureBuffers_;
};

}  // namespace ravok
