#include "support/pbr_scene.h"

#include <cmath>
#include <random>

namespace support {

using namespace ravok;

PBRScene::PBRScene(int32_t width, int32_t height) {
    sizePBRMaps(width, height, diffuse, material, depth);
}

PBRScene PBRScene::landscape(int32_t width, int32_t height, uint32_t seed) {
    PBRScene scene(width, height);
    std::mt19937 random(seed);
    const auto byte = [&] { return static_cast<uint8_t>(random()); };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t patch = (x / 23 + 2 * (y / 17) + seed) % 5;
            const double hill = 20000 + 19000 * std::sin(x / 9.0) * std::cos(y / 3.0);
            const double level = patch == 0 ? random() % 65536 : hill + (patch == 1 ? 26000 : 0);
            scene.depth.level(0)(x, y) = {static_cast<uint16_t>(level)};
            scene.diffuse.level(0)(x, y) = {byte(), byte(), byte(),
                                            patch == 2 ? byte() : uint8_t{0}};
            scene.material.level(0)(x, y) = {byte(), byte(), byte(), byte()};
        }
    }
    scene.regenerateMipmaps();
    return scene;
}

void PBRScene::regenerateMipmaps() {
    for (int32_t k = 1; k < diffuse.levelCount(); ++k) {
        const Quality quality = k == 1 ? Quality::boxAlphaCovIntoPremul : Quality::cubic;
        diffuse.updateLevel(quality, diffuse.level(k - 1).bounds(), k);
    }
    depth.level(0).replicateBordersTouching(bounds());
    depth.generateMipmaps(Quality::box);
}

std::vector<Box> tilesOf(const Box& area, int32_t width, int32_t height) {
    std::vector<Box> tiles;
    for (int32_t y = area.minY; y < area.maxY; y += height) {
        for (int32_t x = area.minX; x < area.maxX; x += width) {
            tiles.push_back(Box::rectangle(x, y, width, height).intersection(area));
        }
    }
    return tiles;
}

}  // namespace support
