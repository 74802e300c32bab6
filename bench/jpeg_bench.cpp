#include <benchmark/benchmark.h>

#include "support/libjpeg_rival.h"
#include "support/pictures.h"

namespace {

using support::Bytes;
using support::JpegSettings;

/// The editor's size, so that a decode costs about what one of its pictures would.
Bytes photographFile(const JpegSettings& settings) {
    return support::libjpegEncode(support::photograph(759, 689), settings);
}

const JpegSettings kSubsampled = {};
const JpegSettings kFullResolution = {.horizontalSampling = 1, .verticalSampling = 1};
const JpegSettings kProgressive = {.progressive = true};
const JpegSettings kGray = {.gray = true, .horizontalSampling = 1, .verticalSampling = 1};

void decode(benchmark::State& state, const JpegSettings* settings) {
    const Bytes file = photographFile(*settings);
    for (auto _ : state) {
        if (support::loadPicture(file).errorMessage) state.SkipWithError("Decoding failed");
    }
}

void decodeByLibjpeg(benchmark::State& state, const JpegSettings* settings) {
    const Bytes file = photographFile(*settings);
    for (auto _ : state) support::libjpegDecode(file);
}

BENCHMARK_CAPTURE(decode, , &kSubsampled)->Name("JPEG decode, 2x2 sampled/ours");
BENCHMARK_CAPTURE(decodeByLibjpeg, , &kSubsampled)->Name("JPEG decode, 2x2 sampled/libjpeg");
BENCHMARK_CAPTURE(decode, , &kFullResolution)->Name("JPEG decode, 1x1 sampled/ours");
BENCHMARK_CAPTURE(decodeByLibjpeg, , &kFullResolution)->Name("JPEG decode, 1x1 sampled/libjpeg");
BENCHMARK_CAPTURE(decode, , &kProgressive)->Name("JPEG decode, progressive/ours");
BENCHMARK_CAPTURE(decodeByLibjpeg, , &kProgressive)->Name("JPEG decode, progressive/libjpeg");
BENCHMARK_CAPTURE(decode, , &kGray)->Name("JPEG decode, grey/ours");
BENCHMARK_CAPTURE(decodeByLibjpeg, , &kGray)->Name("JPEG decode, grey/libjpeg");

}  // namespace
