#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ravok/gui/compositor/blue_noise.h"
#include "ravok/gui/compositor/pbr_compositor.h"
#include "ravok/gui/compositor/pbr_passes.h"
#include "support/allocation_counter.h"
#include "support/images.h"
#include "support/pbr_scene.h"
#include "support/plain_compositor.h"

namespace ravok {
namespace {

using support::PBRScene;
using support::PlainCompositor;
using support::tilesOf;

constexpr RGBA8 kUntouched{1, 2, 3, 4};

/// A last pass that hands each tile to a test.
class Probe final : public CompositorPass {
public:
    using Inspect = std::function<void(int, const Box&, const CompositorPassBuffers&)>;

    explicit Probe(Inspect inspect) : CompositorPass(1), inspect_(std::move(inspect)) {}
    std::string_view name() const override { return "Probe"; }
    void render(int threadIndex, const Box& area, const CompositorPassBuffers& buffers) override {
        inspect_(threadIndex, area, buffers);
    }

private:
    Inspect inspect_;
};

/// A compositor with a pool of its own, beside the plain version with the same settings.
struct Rig {
    explicit Rig(const PBRScene& maps, int workers = 1) : scene(maps), pool(workers), plain(maps) {}

    void setSkybox(int32_t width, int32_t height) {
        const auto picture = [&] { return support::randomImage<RGBA8>(width, height, 9); };
        compositor.getPass<PassSkyboxReflections>(PBRCompositor::kSkyboxPass)->setSkybox(picture());
        plain.skybox.size(12, width, height);
        plain.skybox.level(0) = picture();
        plain.skybox.generateMipmaps(Quality::box);
    }

    OwnedImage<RGBA8> blank() const {
        return support::filledImage(scene.bounds().width(), scene.bounds().height(), kUntouched);
    }

    OwnedImage<RGBA8> composite(const Box& area, int32_t tileWidth = 64, int32_t tileHeight = 64) {
        OwnedImage<RGBA8> output = blank();
        compositor.resizeBuffers(output.width(), output.height(), tileWidth, tileHeight);
        compositor.compositeTile(output.toRef(), tilesOf(area, tileWidth, tileHeight),
                                 scene.diffuse, scene.material, scene.depth, nullptr);
        return output;
    }

    /// A value on the brink of the next level may be truncated either way.
    std::string differencesFromPlain(const Box& area) {
        OwnedImage<RGBA8> expected = blank();
        plain.composite(expected.toRef(), area);
        return support::differences(composite(area).toRef(), expected.toRef(), 1);
    }

    const PBRScene& scene;
    ThreadPool pool;
    PBRCompositor compositor{{pool}};
    PlainCompositor plain;
};

PBRScene uniformScene(RGBA8 diffuse, RGBA8 material) {
    PBRScene scene(40, 40);
    scene.diffuse.level(0).toRef().fillAll(diffuse);
    scene.material.level(0).toRef().fillAll(material);
    scene.depth.level(0).toRef().fillAll({15000});
    scene.regenerateMipmaps();
    return scene;
}

TEST(PBRCompositor, EachPassAddsWhatItsEquationSays) {
    // Float rounding alone, which the specular exponent magnifies.
    const struct {
        size_t position;
        Vector4 (PlainCompositor::*term)(const PlainCompositor::Surface&) const;
        float tolerance;
    } passes[] = {
        {PBRCompositor::kAmbientPass, &PlainCompositor::ambient, 1e-6F},
        {PBRCompositor::kShadowPass, &PlainCompositor::shadow, 1e-6F},
        {PBRCompositor::kDirectionalPass, &PlainCompositor::directional, 1e-6F},
        {PBRCompositor::kSpecularPass, &PlainCompositor::specular, 2e-4F},
        {PBRCompositor::kSkyboxPass, &PlainCompositor::reflection, 2e-5F},
        {PBRCompositor::kEmissivePass, &PlainCompositor::emission, 1e-6F},
    };
    const PBRScene scene = PBRScene::landscape(101, 70, 1);
    for (const auto& pass : passes) {
        Rig rig(scene);
        rig.setSkybox(70, 45);
        for (const auto& other : passes) {
            rig.compositor.getPass(other.position)->enabled = &other == &pass;
        }
        float worst = 0;
        float brightest = 0;
        rig.compositor.addPass(mallocNew<Probe>([&](int thread, const Box& tile,
                                                    const auto& buffers) {
            for (int32_t y = tile.minY; y < tile.maxY; ++y) {
                for (int32_t x = tile.minX; x < tile.maxX; ++x) {
                    const RGBAf sum = buffers.accumBuffers[thread](x - tile.minX, y - tile.minY);
                    const Vector4 expected = (rig.plain.*pass.term)(rig.plain.surfaceAt(x, y));
                    const float error =
                        (Vector4(sum.r, sum.g, sum.b, sum.a) - expected).magnitude();
                    worst = std::isnan(error) ? INFINITY : std::max(worst, error);
                    brightest = std::max(brightest, sum.r);
                }
            }
        }));
        rig.composite(scene.bounds());
        EXPECT_LE(worst, pass.tolerance) << rig.compositor.getPass(pass.position)->name();
        EXPECT_GT(brightest, 0.05F) << rig.compositor.getPass(pass.position)->name();
    }
}

TEST(PBRCompositor, ARampOfOneUnitTiltsTheNormalByAnEighthTurn) {
    PBRScene scene(8, 8);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) scene.depth.level(0)(x, y).l = 4655 * x;
    }
    scene.regenerateMipmaps();
    Rig rig(scene);
    RGBf normal{};
    Lf curvature{-1};
    rig.compositor.addPass(mallocNew<Probe>([&](int thread, const Box&, const auto& buffers) {
        normal = buffers.normalBuffers[thread](3, 3);
        curvature = buffers.curvatureBuffers[thread](3, 3);
    }));
    rig.composite(scene.bounds());
    EXPECT_NEAR(normal.r, -std::sqrt(0.5F), 1e-6F);
    EXPECT_EQ(normal.g, 0.0F);
    EXPECT_NEAR(normal.b, std::sqrt(0.5F), 1e-6F);
    EXPECT_EQ(curvature.l, 0.0F);
}

TEST(PBRCompositor, LightsAFlatSurfaceAsWorkedOutByHand) {
    // 0.08125 + 0.325 + 0.481 * (0.5 * 0.0995 + 0.5 - 0.24) / 0.76 = 0.60229 of the colour.
    const PBRScene scene = uniformScene({255, 100, 0, 0}, {0, 0, 0, 0});
    const auto expected = support::filledImage(40, 40, RGBA8{154, 60, 0, 255});
    EXPECT_EQ(support::differences(Rig(scene).composite(scene.bounds()).toRef(), expected.toRef()),
              "");
}

TEST(PBRCompositor, AgreesWithThePlainVersionAtAnySize) {
    // Down to maps with a single level, and skyboxes with one too.
    for (const Box size :
         {Box{0, 0, 131, 67}, Box{0, 0, 22, 9}, Box{0, 0, 3, 40}, Box{0, 0, 1, 1}}) {
        const PBRScene scene = PBRScene::landscape(size.maxX, size.maxY, 2);
        Rig rig(scene);
        EXPECT_EQ(rig.differencesFromPlain(size), "") << size.maxX;
        rig.setSkybox(size.maxY, size.maxX);
        EXPECT_EQ(rig.differencesFromPlain(size), "") << size.maxX << " with a skybox";
    }
}

TEST(PBRCompositor, EverySettingReachesItsPass) {
    const PBRScene scene = PBRScene::landscape(60, 50, 3);
    Rig rig(scene);
    rig.setSkybox(16, 16);
    rig.compositor.light1Color(rig.plain.light1Color = {0.5F, 0.1F, 0.2F});
    rig.compositor.light2Dir(rig.plain.light2Dir = {-0.6F, 0, 0.8F});
    rig.compositor.light2Color(rig.plain.light2Color = {0.1F, 0.7F, 0.3F});
    rig.compositor.light3Dir(rig.plain.light3Dir = {0.3F, -0.2F, 2});
    rig.compositor.light3Color(rig.plain.light3Color = {0.1F, 0.3F, 0.9F});
    rig.compositor.skyboxAmount(rig.plain.skyboxAmount = 0.2F);
    rig.compositor.ambientLight(rig.plain.ambientAmount = 0.2F);
    rig.compositor.tonemapThreshold(rig.plain.tonemapThreshold = 0.4F);
    rig.compositor.tonemapRatio(rig.plain.tonemapRatio = 1.5F);
    EXPECT_EQ(rig.differencesFromPlain(scene.bounds()), "");
}

TEST(PBRCompositor, NeitherTilingNorWorkersChangeAPixel) {
    const PBRScene scene = PBRScene::landscape(150, 45, 4);
    const Box area{5, 3, 150, 44};
    const OwnedImage<RGBA8> whole = Rig(scene).composite(scene.bounds());
    OwnedImage<RGBA8> expected = Rig(scene).blank();
    whole.toRef().crop(area).blitTo(expected.toRef().crop(area));

    const struct {
        int workers, tileWidth, tileHeight;
    } cases[] = {{1, 150, 45}, {2, 64, 64}, {3, 7, 5}, {3, 1, 41}, {4, 70, 1}};
    for (const auto& c : cases) {
        const auto tiled = Rig(scene, c.workers).composite(area, c.tileWidth, c.tileHeight);
        EXPECT_EQ(support::differences(tiled.toRef(), expected.toRef()), "") << c.tileWidth;
    }
}

TEST(PBRCompositor, AGlowReachesTilesThatHoldNoneOfItsSource) {
    PBRScene scene(256, 64);
    scene.diffuse.level(0).toRef().crop({96, 0, 150, 64}).fillAll({255, 255, 255, 255});
    scene.regenerateMipmaps();
    Rig rig(scene);
    const Box line{0, 30, 256, 32};
    const OwnedImage<RGBA8> output = rig.composite(line, 3, 2);
    EXPECT_GT(output(70, 30).r, 0);
    EXPECT_EQ(support::differences(output.toRef(), rig.composite(line, 256, 2).toRef()), "");
}

TEST(PBRCompositor, ResizedMapsHoldZerosAndCompositeToBlack) {
    PBRScene scene = PBRScene::landscape(70, 66, 5);
    sizePBRMaps(69, 65, scene.diffuse, scene.material, scene.depth);
    ASSERT_EQ(scene.diffuse.levelCount(), 6);
    ASSERT_EQ(scene.material.levelCount(), 1);
    ASSERT_EQ(scene.depth.levelCount(), 5);

    const auto isZero = [](auto image) {
        const auto zeros =
            support::filledImage(image.w, image.h, std::remove_pointer_t<decltype(image.pixels)>{});
        return support::differences(image, zeros.toRef()).empty();
    };
    const ImageRef<L16> depth = scene.depth.level(0).toRef();
    EXPECT_TRUE(isZero(ImageRef<L16>{depth.w + 3, depth.h + 2, depth.pitch, depth.row(-1) - 1}));
    EXPECT_TRUE(isZero(scene.depth.level(4).toRef()));
    EXPECT_TRUE(isZero(scene.material.level(0).toRef()));
    const auto black = support::filledImage(69, 65, RGBA8{0, 0, 0, 255});
    EXPECT_EQ(support::differences(Rig(scene).composite(scene.bounds()).toRef(), black.toRef()),
              "");
}

TEST(PBRCompositor, CompositingAllocatesNothing) {
    const PBRScene scene = PBRScene::landscape(100, 70, 6);
    Rig rig(scene);  // one worker, which has surely started once it has composited
    rig.setSkybox(8, 8);
    OwnedImage<RGBA8> output = rig.composite(scene.bounds());
    const std::vector<Box> tiles = tilesOf(scene.bounds(), 64, 64);

    const support::AllocationCounter allocations;
    rig.compositor.compositeTile(output.toRef(), tiles, scene.diffuse, scene.material, scene.depth,
                                 nullptr);
    EXPECT_EQ(allocations.onAllThreads(), 0U);
}

TEST(MultipassCompositor, RunsItsEnabledPassesInOrderOnTilesThatHavePixels) {
    const PBRScene scene(8, 8);
    ThreadPool pool(1);
    SimpleRawCompositor compositor({pool});
    std::string calls;
    for (const char letter : {'a', 'b', 'c'}) {
        compositor.addPass(mallocNew<Probe>([&calls, letter](int, const Box& tile, const auto&) {
            calls += letter + std::to_string(tile.minX);
        }));
    }
    compositor.getPass(1)->enabled = false;
    EXPECT_EQ(compositor.getPass<PassComputeNormal>(0), nullptr);

    const Box tiles[] = {{0, 0, 2, 2}, {3, 0, 3, 8}, {4, 0, 8, 8}};
    compositor.compositeTile({}, tiles, scene.diffuse, scene.material, scene.depth, nullptr);
    EXPECT_EQ(calls, "a0c0a4c4");
}

TEST(BlueNoise, AveragesOutOverAFewPixels) {
    // The means of 4 x 4 blocks of white noise would stray from the middle by 18 on average.
    double squares = 0;
    for (uint32_t corner = 0; corner < 256; ++corner) {
        double mean = 0;
        for (uint32_t i = 0; i < 16; ++i)
            mean += blueNoiseAt(corner / 16 + i / 4, corner + i % 4) / 16.0;
        squares += (mean - 127.5) * (mean - 127.5);
    }
    EXPECT_LT(std::sqrt(squares / 256), 9.0);
}

}  // namespace
}  // namespace ravok
