#include <benchmark/benchmark.h>

#include "ravok/canvas/canvas.h"
#include "support/images.h"

namespace {

using namespace ravok;

/// Two columns of 125 LEDs, each a path of its own; the upper half is unlit and so overlaps.
void meterFrame(benchmark::State& state) {
    constexpr int kLeds = 125;
    constexpr float kPitch = 3.7125F;
    OwnedImage<RGBA8> image = support::filledImage(20, 540, RGBA8{20, 20, 20, 255});
    Canvas canvas;
    for (auto _ : state) {
        canvas.initialize(image.toRef());
        for (const float x : {1.86F, 10.66F}) {
            for (int led = 0; led < kLeds; ++led) {
                const bool lit = led > kLeds / 2;
                canvas.fillStyle(lit ? RGBA8{60, 220, 80, 255} : RGBA8{85, 85, 85, 255});
                canvas.beginPath();
                canvas.rect(x, 2 + led * kPitch, 7.48F, (lit ? 0.55F : 1.2F) * kPitch);
                canvas.fill();
            }
        }
        benchmark::ClobberMemory();
    }
}

void translucentDisc(benchmark::State& state) {
    OwnedImage<RGBA8> image = support::filledImage(512, 512, RGBA8{20, 20, 20, 255});
    Canvas canvas;
    for (auto _ : state) {
        canvas.initialize(image.toRef());
        canvas.fillStyle({165, 35, 35, 128});
        canvas.fillCircle(256, 256, 250);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(meterFrame)->Name("Canvas, meter frame of 250 rectangles/ours");
BENCHMARK(translucentDisc)->Name("Canvas, translucent disc of 500 pixels/ours");

}  // namespace
