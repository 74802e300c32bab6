#include "ravok/graphics/mipmap.h"

#include "ravok/core/fatal.h"
#include "ravok/graphics/mipmap_filters.h"

namespace ravok {
namespace {

constexpr const char* kNoSuchFilter = "no such mipmap filter";

/// How many pixels a filter reads beyond the 2 x 2 that lie under its result.
int32_t reachOf(Quality quality) {
    switch (quality) {
        case Quality::box:
        case Quality::boxAlphaCovIntoPremul: return 0;
        case Quality::cubic: return 1;
    }
    fatal(kNoSuchFilter);
}

void generateLevel(Quality quality, ImageRef<RGBA8> level, ImageRef<const RGBA8> previous,
                   const Box& area) {
    switch (quality) {
        case Quality::box: return generateLevelBoxRGBA(level, previous, area);
        case Quality::cubic: return generateLevelCubicRGBA(level, previous, area);
        case Quality::boxAlphaCovIntoPremul:
            return generateLevelBoxAlphaCovIntoPremulRGBA(level, previous, area);
    }
    fatal(kNoSuchFilter);
}

void generateLevel(Quality quality, ImageRef<L16> level, ImageRef<const L16> previous,
                   const Box& area) {
    switch (quality) {
        case Quality::box: return generateLevelBoxL16(level, previous, area);
        case Quality::cubic: return generateLevelCubicL16(level, previous, area);
        default: fatal(kNoSuchFilter);
    }
}

}  // namespace

Box impactOnNextLevel(Quality quality, const Box& area, int32_t width, int32_t height) {
    const Box read = area.grow(reachOf(quality));
    const Box impact{read.minX / 2, read.minY / 2, (read.maxX + 1) / 2, (read.maxY + 1) / 2};
    if (impact.width() == 0 || impact.height() == 0) return impact;
    const Box nextLevel{0, 0, width / 2, height / 2};
    return nextLevel.empty() ? nextLevel : impact.intersection(nextLevel);
}

template <class Pixel>
void Mipmap<Pixel>::size(int32_t maxLevel, int32_t width, int32_t height) {
    int32_t count = 0;
    while (count <= maxLevel && (std::min(width, height) >> count) > 0) ++count;
    levels_.resize(count);
    for (int32_t k = 0; k < count; ++k) level(k).size(width >> k, height >> k);
}

template <class Pixel>
void Mipmap<Pixel>::generateMipmaps(Quality quality) {
    // Repeated box filtering grows blocky, and the small levels cost little.
    constexpr int32_t kFirstCubicLevel = 3;
    for (int32_t k = 1; k < levelCount(); ++k) {
        if (k == kFirstCubicLevel && quality == Quality::box) quality = Quality::cubic;
        updateLevel(quality, level(k - 1).bounds(), k);
    }
}

template <class Pixel>
Box Mipmap<Pixel>::updateLevel(Quality quality, const Box& area, int32_t index) {
    const ImageRef<const Pixel> previous = level(index - 1).toRef();
    const Box impact = impactOnNextLevel(quality, area, previous.w, previous.h);
    generateLevel(quality, level(index).toRef(), previous, impact);
    return impact;
}

template class Mipmap<RGBA8>;
template void Mipmap<L16>::size(int32_t, int32_t, int32_t);
template void Mipmap<L16>::generateMipmaps(Quality);
template Box Mipmap<L16>::updateLevel(Quality, const Box&, int32_t);
template void Mipmap<RGBA16>::size(int32_t, int32_t, int32_t);

}  // namespace ravok
