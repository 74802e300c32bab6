#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "flate/deflate.h"
#include "rarez/codecs/png/png.h"
#include "support/flate_drivers.h"
#include "support/libpng_rival.h"
#include "support/pictures.h"
#include "support/zlib_rival.h"

namespace {

using support::Bytes;

constexpr int kLevel = 6;

Bytes resource(const char* name) {
    return support::readBytes(std::string(RAVOK_SOURCE_DIR "/resources/") + name);
}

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

Bytes backgroundRows() {
    return filteredRows(support::loadPicture(resource("ravok-filter-2026-free.png")));
}

Bytes knobRows() {
    return filteredRows(support::loadPicture(resource("knob-cutoff.png")));
}

Bytes photographRows() {
    return filteredRows(support::photograph(759, 689));
}

/// The plug-in's own sources, about a megabyte of text.
Bytes sourceText() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(RAVOK_SOURCE_DIR "/src")) {
        const auto extension = entry.path().extension();
        if (extension == ".cpp" || extension == ".h") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    Bytes text;
    for (const auto& path : paths) {
        const Bytes file = support::readBytes(path.string());
        text.insert(text.end(), file.begin(), file.end());
    }
    return text;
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
    state.SetBytesProcessed(int64_t(state.iterations() * input.size()));
    state.counters["size over zlib's"] =
        double(size) / double(support::zlibDeflate(input, kLevel).size());
}

void compressByZlib(benchmark::State& state, Bytes (*makeInput)()) {
    const Bytes input = makeInput();
    for (auto _ : state) support::zlibDeflate(input, kLevel);
    state.SetBytesProcessed(int64_t(state.iterations() * input.size()));
}

BENCHMARK_CAPTURE(decode, , stripFile)->Name("PNG decode, strip/ours");
BENCHMARK_CAPTURE(decodeByLibpng, , stripFile)->Name("PNG decode, strip/libpng");
BENCHMARK_CAPTURE(decode, , photographFile)->Name("PNG decode, photograph/ours");
BENCHMARK_CAPTURE(decodeByLibpng, , photographFile)->Name("PNG decode, photograph/libpng");

BENCHMARK_CAPTURE(compress, , backgroundRows)->Name("Deflate level 6, background/ours");
BENCHMARK_CAPTURE(compressByZlib, , backgroundRows)->Name("Deflate level 6, background/zlib");
BENCHMARK_CAPTURE(compress, , knobRows)->Name("Deflate level 6, knob strip/ours");
BENCHMARK_CAPTURE(compressByZlib, , knobRows)->Name("Deflate level 6, knob strip/zlib");
BENCHMARK_CAPTURE(compress, , photographRows)->Name("Deflate level 6, photograph/ours");
BENCHMARK_CAPTURE(compressByZlib, , photographRows)->Name("Deflate level 6, photograph/zlib");
BENCHMARK_CAPTURE(compress, , sourceText)->Name("Deflate level 6, source text/ours");
BENCHMARK_CAPTURE(compressByZlib, , sourceText)->Name("Deflate level 6, source text/zlib");

}  // namespace
