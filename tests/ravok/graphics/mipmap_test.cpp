#include "ravok/graphics/mipmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

#include "support/allocation_counter.h"
#include "support/images.h"
#include "support/plain_mipmap.h"

namespace ravok {
namespace {

template <class Pixel>
Mipmap<Pixel> randomMipmap(int32_t maxLevel, int32_t width, int32_t height) {
    Mipmap<Pixel> mipmap;
    mipmap.size(maxLevel, width, height);
    for (int32_t k = 0; k < mipmap.levelCount(); ++k) {
        support::fillRandom(mipmap.level(k).toRef(), width + k);
    }
    return mipmap;
}

template <class Pixel>
void expectBuiltWith(Quality quality, const Mipmap<Pixel>& mipmap, int32_t k) {
    OwnedImage<Pixel> expected(mipmap.level(k).width(), mipmap.level(k).height());
    support::plainGenerateLevel(quality, expected.toRef(), mipmap.level(k - 1).toRef());
    // The one filter that works in single precision may round a half either way.
    const int tolerance = quality == Quality::boxAlphaCovIntoPremul ? 1 : 0;
    EXPECT_EQ(support::differences(mipmap.level(k).toRef(), expected.toRef(), tolerance), "")
        << "filter " << static_cast<int>(quality) << ", level " << k << " of width "
        << expected.width();
}

TEST(Mipmap, HalvesUntilTheLastLevelOrTheLastPixel) {
    Mipmap<RGBA8> mipmap;
    mipmap.size(5, 493, 448);
    ASSERT_EQ(mipmap.levelCount(), 6);
    EXPECT_EQ(mipmap.level(5).bounds(), (Box{0, 0, 15, 14}));
    mipmap.size(4, 20, 5);
    ASSERT_EQ(mipmap.levelCount(), 3);
    EXPECT_EQ(mipmap.level(2).bounds(), (Box{0, 0, 5, 1}));
    mipmap.size(4, 20, 0);
    EXPECT_EQ(mipmap.levelCount(), 0);
    mipmap.generateMipmaps(Quality::box);
}

TEST(Mipmap, FindsTheImpactOfAnArea) {
    EXPECT_EQ(impactOnNextLevel(Quality::box, {3, 5, 7, 9}, 100, 100), (Box{1, 2, 4, 5}));
    EXPECT_EQ(impactOnNextLevel(Quality::cubic, {3, 5, 7, 9}, 100, 100), (Box{1, 2, 4, 5}));
    EXPECT_EQ(impactOnNextLevel(Quality::cubic, {4, 4, 6, 6}, 100, 100), (Box{1, 1, 4, 4}));
    EXPECT_EQ(impactOnNextLevel(Quality::cubic, {0, 0, 1, 1}, 100, 100), (Box{0, 0, 1, 1}));
    EXPECT_EQ(impactOnNextLevel(Quality::box, {4, 4, 4, 9}, 100, 100), (Box{2, 2, 2, 5}));
    EXPECT_EQ(impactOnNextLevel(Quality::box, {0, 2, 1, 4}, 1, 10), (Box{0, 0, 0, 5}));
}

TEST(Mipmap, FiltersMatchThePlainOnesAtEveryWidth) {
    for (int32_t width = 2; width < 40; ++width) {
        for (const Quality quality :
             {Quality::box, Quality::cubic, Quality::boxAlphaCovIntoPremul}) {
            auto color = randomMipmap<RGBA8>(1, width, 2 + width % 7);
            color.generateMipmaps(quality);
            expectBuiltWith(quality, color, 1);
        }
        for (const Quality quality : {Quality::box, Quality::cubic}) {
            auto depth = randomMipmap<L16>(1, width, 2 + width % 7);
            depth.generateMipmaps(quality);
            expectBuiltWith(quality, depth, 1);
        }
    }
}

TEST(Mipmap, AlphaCoverageSquaresAndPremultiplies) {
    const struct {
        RGBA8 upper, lower, result;
    } cases[] = {
        {{128, 200, 255, 255}, {128, 200, 255, 255}, {64, 157, 255, 255}},
        {{255, 255, 0, 255}, {255, 0, 255, 0}, {128, 128, 0, 128}},
    };
    for (const auto& c : cases) {
        Mipmap<RGBA8> mipmap;
        mipmap.size(1, 2, 2);
        mipmap.level(0).toRef().fillAll(c.lower);
        mipmap.level(0).toRef().crop({0, 0, 2, 1}).fillAll(c.upper);
        mipmap.generateMipmaps(Quality::boxAlphaCovIntoPremul);
        EXPECT_EQ(mipmap.level(1)(0, 0), c.result);
    }
}

TEST(Mipmap, AFullBoxRebuildTurnsCubicFromLevelThree) {
    auto mipmap = randomMipmap<RGBA8>(4, 75, 66);
    mipmap.generateMipmaps(Quality::box);
    for (int32_t k = 1; k <= 4; ++k)
        expectBuiltWith(k < 3 ? Quality::box : Quality::cubic, mipmap, k);
    mipmap.generateMipmaps(Quality::boxAlphaCovIntoPremul);
    expectBuiltWith(Quality::boxAlphaCovIntoPremul, mipmap, 4);
}

template <class Pixel>
void expectUpdatesToEqualRebuilds(Quality quality) {
    constexpr int32_t kWidth = 77;
    constexpr int32_t kHeight = 51;
    auto updated = randomMipmap<Pixel>(4, kWidth, kHeight);
    auto rebuilt = randomMipmap<Pixel>(4, kWidth, kHeight);
    updated.generateMipmaps(quality);
    std::mt19937 random(1);
    for (int round = 0; round < 100; ++round) {
        const auto upTo = [&random](int32_t end) { return static_cast<int32_t>(random() % end); };
        Box area = Box::rectangle(upTo(kWidth), upTo(kHeight), 1 + upTo(30), 1 + upTo(9))
                       .intersection({0, 0, kWidth, kHeight});
        support::fillRandom(updated.level(0).toRef().crop(area), round);
        updated.level(0).toRef().blitTo(rebuilt.level(0).toRef());
        rebuilt.generateMipmaps(quality);
        for (int32_t k = 1; k < updated.levelCount(); ++k) {
            const Quality filter = quality == Quality::box && k >= 3 ? Quality::cubic : quality;
            const support::AllocationCounter allocations;
            area = updated.updateLevel(filter, area, k);
            ASSERT_EQ(allocations.onThisThread(), 0U);
            ASSERT_EQ(support::differences(updated.level(k).toRef(), rebuilt.level(k).toRef()), "");
        }
    }
}

TEST(Mipmap, AnAreaLimitedUpdateEqualsAFullRebuild) {
    expectUpdatesToEqualRebuilds<RGBA8>(Quality::box);
    expectUpdatesToEqualRebuilds<RGBA8>(Quality::cubic);
    expectUpdatesToEqualRebuilds<RGBA8>(Quality::boxAlphaCovIntoPremul);
    expectUpdatesToEqualRebuilds<L16>(Quality::box);
    expectUpdatesToEqualRebuilds<L16>(Quality::cubic);
}

TEST(Mipmap, AnUpdateWritesNothingBeyondItsImpact) {
    auto mipmap = randomMipmap<L16>(1, 40, 20);
    OwnedImage<L16> expected = support::copyOf(mipmap.level(1).toRef());
    const Box impact = mipmap.updateLevel(Quality::cubic, {7, 5, 19, 8}, 1);
    mipmap.level(1).toRef().crop(impact).blitTo(expected.toRef().crop(impact));
    EXPECT_EQ(support::differences(mipmap.level(1).toRef(), expected.toRef()), "");
}

template <class Pixel>
void expectPlainSamples(double tolerance) {
    const auto mipmap = randomMipmap<Pixel>(2, 21, 13);
    std::mt19937 random(2);
    for (int round = 0; round < 500; ++round) {
        // Sixteenths of a pixel, from well outside one edge to well outside the other.
        const float x = static_cast<float>(random() % 720) / 16 - 12;
        const float y = static_cast<float>(random() % 600) / 16 - 12;
        const int32_t asked = round % 5 - 1;
        const int32_t k = std::clamp(asked, 0, 2);
        const ImageRef<const Pixel> level = mipmap.level(k).toRef();
        const double u = std::ldexp(x, -k);
        const double v = std::ldexp(y, -k);
        if constexpr (std::is_same_v<Pixel, L16>) {
            ASSERT_NEAR(mipmap.linearSample(asked, x, y),
                        support::plainLinearSample(level, 0, u, v), tolerance);
        } else {
            const int channel = round % 4;
            ASSERT_NEAR(mipmap.linearSample(asked, x, y)[channel],
                        support::plainLinearSample(level, channel, u, v), tolerance);
            ASSERT_NEAR(mipmap.cubicSample(asked, x, y)[channel],
                        support::plainCubicSample(level, channel, u, v), tolerance);
        }
    }
}

TEST(Mipmap, SamplersConvolveWithATentAndACatmullRomKernel) {
    expectPlainSamples<RGBA8>(2e-4);
    expectPlainSamples<RGBA16>(0.05);
    expectPlainSamples<L16>(0.05);
}

TEST(Mipmap, SamplersStayInsideForAnyCoordinates) {
    const auto mipmap = randomMipmap<RGBA8>(0, 5, 3);
    for (const auto& [position, corner] :
         {std::pair{NAN, mipmap.level(0)(0, 0)}, std::pair{-INFINITY, mipmap.level(0)(0, 0)},
          std::pair{1e30F, mipmap.level(0)(4, 2)}}) {
        EXPECT_EQ(mipmap.linearSample(0, position, position).x(), corner.r);
        EXPECT_EQ(mipmap.cubicSample(0, position, position).w(), corner.a);
    }
}

TEST(MipmapDeathTest, AnUnknownFilterStopsTheProcess) {
    EXPECT_DEATH(randomMipmap<RGBA8>(1, 2, 2).generateMipmaps(Quality{3}), "mipmap filter");
}

}  // namespace
}  // namespace ravok
