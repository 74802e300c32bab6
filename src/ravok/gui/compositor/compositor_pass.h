#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ravok/graphics/color.h"
#include "ravok/graphics/image.h"
#include "ravok/graphics/mipmap.h"
#include "ravok/math/box.h"

namespace ravok {

/// What the passes of one `compositeTile` call work on.
struct CompositorPassBuffers {
    // In editor coordinates.
    ImageRef<RGBA8> outputBuf;
    const Mipmap<RGBA8>& diffuseMap;
    const Mipmap<RGBA8>& materialMap;
    const Mipmap<L16>& depthMap;

    // One image for each pool thread, with the corner of its present tile at (0, 0). Only a
    // `PBRCompositor` has them. Their rows have room for a multiple of four pixels.
    std::span<OwnedImage<RGBf>> normalBuffers = {};
    std::span<OwnedImage<RGBAf>> accumBuffers = {};
    std::span<OwnedImage<Lf>> curvatureBuffers = {};
};

/// One step of compositing. Its settings may change only between calls of `compositeTile`.
class CompositorPass {
public:
    explicit CompositorPass(int threadCount) : threadCount_(threadCount) {}
    virtual ~CompositorPass() = default;

    virtual std::string_view name() const = 0;

    /// For a pass with buffers of its own: one for each of `threadCount` threads.
    virtual void resizeBuffers(int32_t /*width*/, int32_t /*height*/, int32_t /*areaMaxWidth*/,
                               int32_t /*areaMaxHeight*/) {}

    /// Runs on several threads at once, each with its own index and tile. `area` is never empty.
    virtual void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) = 0;

    int threadCount() const { return threadCount_; }

    bool enabled = true;

private:
    int threadCount_;
};

}  // namespace ravok
