#pragma once

#include <cstdint>
#include <span>

#include "ravok/core/profiler.h"
#include "ravok/core/thread_pool.h"
#include "ravok/graphics/color.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/graphics/mipmap.h"
#include "ravok/math/box.h"

namespace ravok {

struct CompositorCreationContext {
    ThreadPool& threadPool;  ///< Must be alive whenever tiles are composited.
};

/// Turns the three maps of the PBR layer into lit pixels. Only the drawing thread calls it.
///
///     diffuse   r, g, b: base colour; a: how much it glows
///     material  r: roughness; g: metalness; b: specular amount
///     depth     the height above the background
class ICompositor {
public:
    virtual ~ICompositor() = default;

    /// Takes the editor's size and that of the largest tile, before any tile at that size.
    virtual void resizeBuffers(int32_t width, int32_t height, int32_t areaMaxWidth,
                               int32_t areaMaxHeight) = 0;

    /// Writes `areas`, which are disjoint tiles, and no other pixel of `output`; allocates nothing.
    /// The maps are laid out by `sizePBRMaps`, with their lower levels and border up to date.
    virtual void compositeTile(ImageRef<RGBA8> output, std::span<const Box> areas,
                               const Mipmap<RGBA8>& diffuseMap, const Mipmap<RGBA8>& materialMap,
                               const Mipmap<L16>& depthMap, IProfiler* profiler) = 0;
};

/// Gives the maps the levels and the border that a compositor reads. It also reads where no element
/// has drawn, so all of it starts as zeros.
void sizePBRMaps(int32_t width, int32_t height, Mipmap<RGBA8>& diffuseMap,
                 Mipmap<RGBA8>& materialMap, Mipmap<L16>& depthMap);

}  // namespace ravok
