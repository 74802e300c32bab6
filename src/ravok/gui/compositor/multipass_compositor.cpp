#include "ravok/gui/compositor/multipass_compositor.h"

#include <utility>

namespace ravok {

void MultipassCompositor::addPass(Owned<CompositorPass> pass) {
    passes_.pushBack(std::move(pass));
}

void MultipassCompositor::resizeBuffers(int32_t width, int32_t height, int32_t areaMaxWidth,
                                        int32_t areaMaxHeight) {
    for (const Owned<CompositorPass>& pass : passes_) {
        pass->resizeBuffers(width, height, areaMaxWidth, areaMaxHeight);
    }
}

void MultipassCompositor::compositeTile(ImageRef<RGBA8> output, std::span<const Box> areas,
                                        const Mipmap<RGBA8>& diffuseMap,
                                        const Mipmap<RGBA8>& materialMap,
                                        const Mipmap<L16>& depthMap, IProfiler* /*profiler*/) {
    pool_.parallelFor(static_cast<int>(areas.size()), [&](int index, int threadIndex) {
        if (areas[index].empty()) return;
        compositeOneTile(threadIndex, areas[index], {output, diffuseMap, materialMap, depthMap});
    });
}

void MultipassCompositor::compositeOneTile(int threadIndex, const Box& area,
                                           CompositorPassBuffers buffers) {
    for (const Owned<CompositorPass>& pass : passes_) {
        if (pass->enabled) pass->render(threadIndex, area, buffers);
    }
}

}  // namespace ravok
