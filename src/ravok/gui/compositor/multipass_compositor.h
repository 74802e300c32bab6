#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ravok/core/memory.h"
#include "ravok/core/vec.h"
#include "ravok/gui/compositor/compositor.h"
#include "ravok/gui/compositor/compositor_pass.h"

namespace ravok {

/// Runs a list of passes over each tile, with the tiles spread over the thread pool.
class MultipassCompositor : public ICompositor {
public:
    explicit MultipassCompositor(const CompositorCreationContext& context)
        : pool_(context.threadPool) {}

    /// Passes run in the order they were added.
    void addPass(Owned<CompositorPass> pass);

    /// Null when the pass at `position` is of another class.
    template <class Pass = CompositorPass>
    Pass* getPass(size_t position) {
        return dynamic_cast<Pass*>(passes_[position].get());
    }

    ThreadPool& threadPool() const { return pool_; }

    void resizeBuffers(int32_t width, int32_t height, int32_t areaMaxWidth,
                       int32_t areaMaxHeight) override;
    void compositeTile(ImageRef<RGBA8> output, std::span<const Box> areas,
                       const Mipmap<RGBA8>& diffuseMap, const Mipmap<RGBA8>& materialMap,
                       const Mipmap<L16>& depthMap, IProfiler* profiler) override;

protected:
    /// Called on the tile's thread, with the output and the maps filled in.
    virtual void compositeOneTile(int threadIndex, const Box& area, CompositorPassBuffers buffers);

private:
    ThreadPool& pool_;
    Vec<Owned<CompositorPass>> passes_;
};

/// For an editor that draws only into the raw layer: with no passes, compositing does nothing.
class SimpleRawCompositor final : public MultipassCompositor {
public:
    using MultipassCompositor::MultipassCompositor;
};

}  // namespace ravok
