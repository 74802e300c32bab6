#include <benchmark/benchmark.h>

#include "flate/deflate.h"
#include "rarez/codecs/png/png.h"
#include "support/flate_drivers.h"
#include "support/libpng_rival.h"
#include "support/pictures.h"
#include "support/zlib_rival.h"

namespace {

using support::Bytes;

constexpr int kLevel = 6;

Bytes stripFile() {
    return support::libpngEncode(support::pngContentOf(support::knobStrip(128, 101)));
}

Bytes photographFile() {
    return support::libpngEncode(support::pngContentOf(support::photograph(759, 689)));
}

/// What the PNG encoder hands to deflate: the picture's filtered rows.
Bytes filteredRows(const rarez::Image& picture) {
    constexpr size_t kDataOffset = 41;
    rarez::MemoryStream file;
    rarez::savePNG(picture, file);
    const size_t size = size_t(picture.pitch + 1) * picture.height;
    return *support::inflateAtOnce(file.bytes().subspan(kDataOffset), flate::kZlibStream, size);
}

Bytes stripRows() {
    return filteredRows(support::knobStrip(128, 101));
}

Bytes photographRows() {
    return filteredRows(support::photograph(759, 689));
}

Bytes mixedBytes() {
    return support::compressibleBytes(2 << 20, 1);
}

void decode(benchmark::State& state, Bytes (*makeFile)()) {
    const Bytes file = makeFile();
    for (auto _ : state) {
        if (support::loadPicture(file, rarez::kLoadRgba8).errorMessage) {
            state.SkipWithError("Decoding failed");
        }
    }
}

void decodeByLibpng(benchmark::State& state, Bytes (*makeFile)()) {
    const Bytes file = makeFile();
    for (auto _ : state) support::libpngDecode(file, support::PngTarget::rgba8);
}

void compress(benchmark::State& state, Bytes (*makeInput)()) {
    const Bytes input = makeInput();
    size_t size = 0;
    for (auto _ : state) {
        size = support::deflateAtOnce(input, flate::deflateFlagsForLevel(kLevel)).size();
    }
    state.counters["size over zlib's"] =
        double(size) / double(support::zlibDeflate(input, kLevel).size());
}

void compressByZlib(benchmark::State& state, Bytes (*makeInput)()) {
    const Bytes input = makeInput();
    for (auto _ : state) support::zlibDeflate(input, kLevel);
}

BENCHMARK_CAPTURE(decode, , stripFile)->Name("PNG decode, strip/ours");
BENCHMARK_CAPTURE(decodeByLibpng, , stripFile)->Name("PNG decode, strip/libpng");
BENCHMARK_CAPTURE(decode, , photographFile)->Name("PNG decode, photograph/ours");
BENCHMARK_CAPTURE(decodeByLibpng, , photographFile)->Name("PNG decode, photograph/libpng");

BENCHMARK_CAPTURE(compress, , stripRows)->Name("Deflate level 6, strip/ours");
BENCHMARK_CAPTURE(compressByZlib, , stripRows)->Name("Deflate level 6, strip/zlib");
BENCHMARK_CAPTURE(compress, , photographRows)->Name("Deflate level 6, photograph/ours");
BENCHMARK_CAPTURE(compressByZlib, , photographRows)->Name("Deflate level 6, photograph/zlib");
BENCHMARK_CAPTURE(compress, , mixedBytes)->Name("Deflate level 6, mixed bytes/ours");
BENCHMARK_CAPTURE(compressByZlib, , mixedBytes)->Name("Deflate level 6, mixed bytes/zlib");

}  // namespace
