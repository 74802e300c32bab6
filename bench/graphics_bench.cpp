#include <benchmark/benchmark.h>

#include <string_view>

#include "ravok/graphics/font.h"
#include "ravok/graphics/mipmap.h"
#include "support/font.h"
#include "support/freetype_font.h"
#include "support/images.h"
#include "support/plain_mipmap.h"

namespace {

using namespace ravok;

constexpr std::string_view kLabel = "12050 hz";
constexpr float kTextSize = 32;

void drawLabel(benchmark::State& state) {
    const Font font(support::fontBytes());
    OwnedImage<RGBA8> image = support::randomImage<RGBA8>(110, 32, 1);
    for (auto _ : state) {
        fillText(image.toRef(), font, kLabel, kTextSize, 2, {230, 230, 230, 255}, 55, 16,
                 HorizontalAlignment::center, VerticalAlignment::center);
        benchmark::ClobberMemory();
    }
}

/// Times `render` on each glyph of the label, as a font does once for every size and shift.
template <class Render>
void timeGlyphs(benchmark::State& state, Render render) {
    const ttf_fontinfo info = ttf_InitFont(support::fontBytes(), 0).value();
    const ttf_vmetrics metrics = ttf_GetFontVMetrics(info);
    const float scale = kTextSize / static_cast<float>(metrics.ascent - metrics.descent);
    const ttf_placement placement{scale, scale, 0.25F, 0};
    OwnedImage<L8> bitmap(64, 64);
    for (auto _ : state) {
        for (const char character : kLabel) {
            const uint32_t glyph = ttf_FindGlyphIndex(info, character);
            const Box box = ttf_GetGlyphBitmapBox(info, glyph, placement);
            render(info, bitmap.toRef().crop({0, 0, box.width(), box.height()}), box, glyph,
                   placement);
        }
        benchmark::ClobberMemory();
    }
}

void renderGlyphs(benchmark::State& state) {
    ttf_workspace workspace;
    timeGlyphs(state, [&](const ttf_fontinfo& info, ImageRef<L8> bitmap, const Box&, uint32_t glyph,
                          const ttf_placement& placement) {
        ttf_MakeGlyphBitmapSubpixel(info, workspace, bitmap, glyph, placement);
    });
}

void renderGlyphsWithFreeType(benchmark::State& state) {
    support::FreeTypeFont font(support::fontBytes());
    timeGlyphs(state, [&](const ttf_fontinfo&, const auto&... glyph) { font.render(glyph...); });
}

/// Times `buildLevel` on every level of a map of the editor's size.
template <class Pixel, class BuildLevel>
void timeRebuild(benchmark::State& state, int32_t maxLevel, BuildLevel buildLevel) {
    Mipmap<Pixel> mipmap;
    mipmap.size(maxLevel, 759, 689);
    support::fillRandom(mipmap.level(0).toRef(), 1);
    for (auto _ : state) {
        for (int32_t k = 1; k <= maxLevel; ++k) buildLevel(mipmap, k);
        benchmark::ClobberMemory();
    }
}

/// The levels and filters that the editor gives each of its maps.
struct DiffuseMap {
    using Pixel = RGBA8;
    static constexpr int32_t kMaxLevel = 5;
    static Quality filter(int32_t k) {
        return k == 1 ? Quality::boxAlphaCovIntoPremul : Quality::cubic;
    }
};

struct DepthMap {
    using Pixel = L16;
    static constexpr int32_t kMaxLevel = 4;
    static Quality filter(int32_t k) { return k < 3 ? Quality::box : Quality::cubic; }
};

template <class Map>
void rebuild(benchmark::State& state) {
    timeRebuild<typename Map::Pixel>(state, Map::kMaxLevel, [](auto& mipmap, int32_t k) {
        mipmap.updateLevel(Map::filter(k), mipmap.level(k - 1).bounds(), k);
    });
}

template <class Map>
void rebuildPlainly(benchmark::State& state) {
    using Pixel = typename Map::Pixel;
    timeRebuild<Pixel>(state, Map::kMaxLevel, [](auto& mipmap, int32_t k) {
        support::plainGenerateLevel<Pixel>(Map::filter(k), mipmap.level(k).toRef(),
                                           mipmap.level(k - 1).toRef());
    });
}

BENCHMARK(drawLabel)->Name("Text label, glyphs cached/ours");
BENCHMARK(renderGlyphs)->Name("Rasterise a label's glyphs/ours");
BENCHMARK(renderGlyphsWithFreeType)->Name("Rasterise a label's glyphs/FreeType");
BENCHMARK(rebuild<DiffuseMap>)->Name("Mipmap rebuild, diffuse 759 x 689/ours");
BENCHMARK(rebuildPlainly<DiffuseMap>)->Name("Mipmap rebuild, diffuse 759 x 689/plain");
BENCHMARK(rebuild<DepthMap>)->Name("Mipmap rebuild, depth 759 x 689/ours");
BENCHMARK(rebuildPlainly<DepthMap>)->Name("Mipmap rebuild, depth 759 x 689/plain");

}  // namespace
