#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "resampler/resampler.h"

namespace {

constexpr int kChannels = 4;

struct Format {
    resampler_pixel_layout layout;
    resampler_datatype type;
    const char* pillowMode;
};

/// Pillow takes no channel of CMYK for alpha either. It weighs RGBA by alpha, but knows no sRGB.
constexpr Format kPlain{RESAMPLER_4CHANNEL, RESAMPLER_TYPE_UINT8, "CMYK"};
constexpr Format kSrgbWithAlpha{RESAMPLER_RGBA, RESAMPLER_TYPE_UINT8_SRGB, "RGBA"};

struct Case {
    const char* name;
    Format format;
    int width;
    int height;
    int newWidth;
    int newHeight;
    int pillowResizes;  ///< Enough for about half a second.
};

constexpr Case kCases[] = {
    {"Resize, background to 150%", kPlain, 759, 689, 1139, 1034, 50},
    {"Resize, background to 75%", kPlain, 759, 689, 569, 517, 100},
    {"Resize, background to a tenth", kPlain, 759, 689, 76, 69, 200},
    {"Resize, knob frame", kPlain, 128, 128, 101, 101, 3000},
    {"Resize, sRGB with alpha", kSrgbWithAlpha, 128, 128, 192, 192, 1500},
};

void ours(benchmark::State& state, const Case& c) {
    std::vector<uint8_t> input(c.width * c.height * kChannels);
    std::vector<uint8_t> output(c.newWidth * c.newHeight * kChannels);
    std::mt19937 random(1);
    for (uint8_t& value : input) value = static_cast<uint8_t>(random());
    for (auto _ : state) {
        benchmark::DoNotOptimize(resampler_resize(
            input.data(), c.width, c.height, 0, output.data(), c.newWidth, c.newHeight, 0,
            c.format.layout, c.format.type, RESAMPLER_EDGE_CLAMP, RESAMPLER_FILTER_MKS2013_HS));
    }
}

/// Pillow times itself, so that starting the interpreter does not count.
void pillow(benchmark::State& state, const Case& c) {
    std::ostringstream command;
    command << "/usr/bin/python3 '" PILLOW_SCRIPT "' " << c.format.pillowMode << ' ' << c.width
            << ' ' << c.height << ' ' << c.newWidth << ' ' << c.newHeight << ' ' << c.pillowResizes;
    while (state.KeepRunningBatch(c.pillowResizes)) {
        double seconds = 0;
        std::FILE* pipe = popen(command.str().c_str(), "r");
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) state.SkipWithError("Pillow failed");
        if (pipe) pclose(pipe);
        state.SetIterationTime(seconds);
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const Case& c : kCases) {
        const std::string name = c.name;
        benchmark::RegisterBenchmark((name + "/ours").c_str(), ours, c);
        benchmark::RegisterBenchmark((name + "/Pillow").c_str(), pillow, c)
            ->Iterations(c.pillowResizes)
            ->UseManualTime();
    }
    return true;
}();

}  // namespace
