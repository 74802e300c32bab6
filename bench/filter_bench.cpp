#include <benchmark/benchmark.h>

#include <array>
#include <random>

#include "plugin/dsp/filter_engine.h"
#include "ravok/cpu/fp_control.h"
#include "support/plain_filter.h"

namespace {

constexpr double kSampleRate = 48000;
constexpr size_t kFrames = 512;
using Block = std::array<std::array<float, kFrames>, 2>;

/// Times `process` on stereo noise of the given peak, block by block and in place.
template <class Process>
void timeOnNoise(benchmark::State& state, float peak, Process process) {
    // A second of it, so that the branch predictor cannot learn the signal.
    std::vector<Block> noise(94);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> level(-peak, peak);
    for (Block& block : noise) {
        for (auto& channel : block) {
            for (float& sample : channel) sample = level(random);
        }
    }

    const ravok::FloatingPointGuard guard;
    size_t blocks = 0;
    for (auto _ : state) {
        Block block = noise[blocks++ % noise.size()];
        process(block);
        benchmark::DoNotOptimize(block);
    }
    state.counters["times real time"] = {static_cast<double>(blocks * kFrames) / kSampleRate,
                                         benchmark::Counter::kIsRate};
}

void engine(benchmark::State& state, float peak) {
    plugin::FilterEngine filter;
    filter.reset(kSampleRate, kFrames);
    timeOnNoise(state, peak, [&](Block& block) {
        filter.process({block[0], block[1]}, {block[0], block[1]}, {});
    });
}

void plain(benchmark::State& state, float peak) {
    support::PlainFilter filter;
    filter.reset(kSampleRate);
    timeOnNoise(state, peak, [&](Block& block) { filter.process(block[0], block[1], {}); });
}

BENCHMARK_CAPTURE(engine, normal, 0.5F)->Name("Filter, default settings/ours");
BENCHMARK_CAPTURE(plain, normal, 0.5F)->Name("Filter, default settings/plain code");
BENCHMARK_CAPTURE(engine, driven, 4.0F)->Name("Filter, driven hard/ours");
BENCHMARK_CAPTURE(plain, driven, 4.0F)->Name("Filter, driven hard/plain code");

}  // namespace
