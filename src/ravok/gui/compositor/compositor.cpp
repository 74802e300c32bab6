#include "ravok/gui/compositor/compositor.h"

namespace ravok {
namespace {

constexpr int32_t kMaxDiffuseLevel = 5;
constexpr int32_t kMaxDepthLevel = 4;

// The normal pass reads the depth around each pixel without a bounds check.
constexpr int32_t kDepthBorder = 1;
constexpr int32_t kDepthTrailingPixels = 1;

template <class Pixel>
void sizeAndClear(Mipmap<Pixel>& map, int32_t maxLevel, int32_t width, int32_t height) {
    map.size(maxLevel, width, height);
    for (int32_t k = 0; k < map.levelCount(); ++k) map.level(k).toRef().fillAll({});
}

}  // namespace

void sizePBRMaps(int32_t width, int32_t height, Mipmap<RGBA8>& diffuseMap,
                 Mipmap<RGBA8>& materialMap, Mipmap<L16>& depthMap) {
    sizeAndClear(diffuseMap, kMaxDiffuseLevel, width, height);
    sizeAndClear(materialMap, 0, width, height);
    sizeAndClear(depthMap, kMaxDepthLevel, width, height);
    if (depthMap.levelCount() == 0) return;

    OwnedImage<L16>& depth = depthMap.level(0);
    depth.size(width, height, kDepthBorder, /*rowAlignment=*/1, kDepthTrailingPixels);
    depth.toRef().fillAll({});
    depth.replicateBordersTouching(depth.bounds());
}

}  // namespace ravok
