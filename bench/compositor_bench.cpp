#include <benchmark/benchmark.h>

#include <vector>

#include "ravok/cpu/fp_control.h"
#include "ravok/gui/compositor/pbr_compositor.h"
#include "support/pbr_scene.h"
#include "support/plain_compositor.h"

namespace {

using namespace ravok;
using support::PBRScene;

constexpr Box kEditor{0, 0, 759, 689};
constexpr int32_t kTileSize = 64;

struct Frame {
    PBRScene scene;
    std::vector<Box> tiles;
};

/// What is composited on every frame while audio plays: two meters on the default chequerboard.
Frame meters() {
    Frame frame{PBRScene(kEditor.width(), kEditor.height()), {}};
    for (const Box meter : {Box::rectangle(40, 90, 20, 540), Box::rectangle(699, 90, 20, 540)}) {
        for (const Box& square : support::tilesOf(meter, 8, 8)) {
            const uint8_t grey = (square.minX / 8 + square.minY / 8) % 2 == 0 ? 128 : 192;
            frame.scene.diffuse.level(0).toRef().crop(square).fillAll({grey, grey, grey, 0});
        }
        frame.scene.material.level(0).toRef().crop(meter).fillAll({128, 25, 128, 255});
        frame.scene.depth.level(0).toRef().crop(meter).fillAll({15000});
        const std::vector<Box> tiles = support::tilesOf(meter, kTileSize, kTileSize);
        frame.tiles.insert(frame.tiles.end(), tiles.begin(), tiles.end());
    }
    frame.scene.regenerateMipmaps();
    return frame;
}

/// Every tile of the editor, with a glow in each.
Frame wholeEditor() {
    return {PBRScene::landscape(kEditor.width(), kEditor.height(), 1),
            support::tilesOf(kEditor, kTileSize, kTileSize)};
}

template <class Composite>
void timeTiles(benchmark::State& state, const Frame& frame, Composite composite) {
    const FloatingPointGuard guard;
    OwnedImage<RGBA8> output(kEditor.width(), kEditor.height());
    for (auto _ : state) {
        for (const Box& tile : frame.tiles) composite(output.toRef(), tile);
        benchmark::ClobberMemory();
    }
}

/// Handed over one at a time, the tiles all run on this thread.
void ours(benchmark::State& state, Frame (*makeFrame)()) {
    const Frame frame = makeFrame();
    const PBRScene& maps = frame.scene;
    ThreadPool pool(1);
    PBRCompositor compositor({pool});
    compositor.resizeBuffers(kEditor.width(), kEditor.height(), kTileSize, kTileSize);
    timeTiles(state, frame, [&](ImageRef<RGBA8> output, const Box& tile) {
        compositor.compositeTile(output, {&tile, 1}, maps.diffuse, maps.material, maps.depth,
                                 nullptr);
    });
}

void plain(benchmark::State& state, Frame (*makeFrame)()) {
    const Frame frame = makeFrame();
    const support::PlainCompositor compositor(frame.scene);
    timeTiles(state, frame,
              [&](ImageRef<RGBA8> output, const Box& tile) { compositor.composite(output, tile); });
}

BENCHMARK_CAPTURE(ours, , meters)->Name("Compositing, both meters/ours");
BENCHMARK_CAPTURE(plain, , meters)->Name("Compositing, both meters/plain code");
BENCHMARK_CAPTURE(ours, , wholeEditor)->Name("Compositing, whole editor/ours");
BENCHMARK_CAPTURE(plain, , wholeEditor)->Name("Compositing, whole editor/plain code");

}  // namespace
