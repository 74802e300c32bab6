#include "ravok/graphics/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "support/allocation_counter.h"
#include "support/images.h"

namespace ravok {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr L16 kTop{65535};
constexpr RGBA8 kWhite{255, 255, 255, 255};

/// The length that the interval between `a` and `b` shares with a pixel.
double overlap(double a, double b, int32_t pixel) {
    return std::abs(std::clamp(a - pixel, 0.0, 1.0) - std::clamp(b - pixel, 0.0, 1.0));
}

template <class Pixel>
void expectRectanglesToCoverTheirArea(Pixel color, int fullWeight) {
    const Box surface{2, 2, 11, 8};
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        // Quarters of a pixel keep the arithmetic exact, and often make thin and empty rectangles.
        const auto coordinate = [&random] { return static_cast<float>(random() % 56) / 4 - 3; };
        const float x0 = coordinate(), y0 = coordinate(), x1 = coordinate(), y1 = coordinate();
        const float alpha = static_cast<float>(round % 5) / 4;

        OwnedImage<Pixel> image = support::randomImage<Pixel>(13, 10, round);
        OwnedImage<Pixel> expected = support::copyOf(image.toRef());
        const ImageRef<Pixel> inside = expected.toRef().crop(surface);
        for (int32_t y = 0; y < inside.h; ++y) {
            for (int32_t x = 0; x < inside.w; ++x) {
                const double share = overlap(x0, x1, x) * overlap(y0, y1, y) * alpha;
                inside(x, y) = blendColor(color, inside(x, y), std::lround(share * fullWeight));
            }
        }
        aaFillRectFloat(image.toRef().crop(surface), x0, y0, x1, y1, color, alpha);
        ASSERT_EQ(support::differences(image.toRef(), expected.toRef()), "")
            << x0 << ", " << y0 << " to " << x1 << ", " << y1;
    }
}

TEST(Draw, ARectangleGivesEachPixelItsCoveredArea) {
    expectRectanglesToCoverTheirArea(RGBA8{250, 120, 3, 200}, 255);
    expectRectanglesToCoverTheirArea(L16{50000}, 65535);
}

TEST(Draw, AWholePixelRectangleTakesItsCornersInAnyOrder) {
    OwnedImage<L16> image = support::filledImage(6, 5, L16{0});
    OwnedImage<L16> expected = support::copyOf(image.toRef());
    expected.toRef().crop({2, 0, 6, 3}).fillAll(L16{16384});
    fillRectFloat(image.toRef(), INT32_MAX, 3, 2, INT32_MIN, kTop, 0.25F);
    EXPECT_EQ(support::differences(image.toRef(), expected.toRef()), "");
}

TEST(Draw, ASlopeKeepsItsGradientWhenClipped) {
    OwnedImage<L16> rows = support::filledImage(3, 4, L16{7});
    OwnedImage<L16> columns = support::filledImage(4, 3, L16{7});
    verticalSlope(rows.toRef(), {1, -1, 9, 3}, L16{0}, kTop);
    horizontalSlope(columns.toRef(), {-1, 1, 3, 9}, L16{0}, kTop);
    const uint16_t ramp[] = {16384, 32768, 49151, 7};
    for (int32_t along = 0; along < 4; ++along) {
        for (int32_t across = 0; across < 3; ++across) {
            EXPECT_EQ(rows(across, along).l, across == 0 ? 7 : ramp[along]);
            EXPECT_EQ(columns(along, across).l, across == 0 ? 7 : ramp[along]);
        }
    }
}

TEST(Draw, ASoftDiscFadesWithTheSquaredDistance) {
    for (const float exponent : {1.0F, 1.2F}) {
        OwnedImage<L16> image = support::filledImage(12, 9, L16{0});
        aaSoftDisc(image.toRef(), 4.5F, 3.25F, 2, 5, kTop, 0.5F, exponent);
        for (int32_t y = 0; y < 9; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                const double squared = std::pow(std::hypot(x - 4.5, y - 3.25), 2);
                const double t = std::clamp((squared - 4) / (25 - 4), 0.0, 1.0);
                EXPECT_NEAR(image(x, y).l, 65535 * 0.5 * (1 - std::pow(t, exponent)), 0.51);
            }
        }
    }
}

OwnedImage<RGBA8> sector(float angleStart, float angleStop) {
    OwnedImage<RGBA8> image = support::filledImage(41, 41, RGBA8{});
    aaFillSector(image.toRef(), 20, 20, 9.5F, 18.25F, angleStart, angleStop, kWhite);
    return image;
}

TEST(Draw, ASectorRunsClockwiseFromItsStart) {
    const struct {
        float start, stop;  // in half turns
        int right, below, left, above;
    } cases[] = {
        {-0.75F, 0.75F, 255, 255, 0, 255}, {0.75F, -0.75F, 0, 0, 255, 0},
        {0.25F, 1.75F, 0, 255, 255, 255},  {-1.25F, -0.25F, 0, 0, 255, 255},
        {0.25F, 0.25F, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const OwnedImage<RGBA8> image = sector(c.start * kPi, c.stop * kPi);
        EXPECT_EQ(
            (std::array<int, 4>{image(34, 20).r, image(20, 34).r, image(6, 20).r, image(20, 6).r}),
            (std::array{c.right, c.below, c.left, c.above}))
            << c.start << " to " << c.stop;
    }
}

TEST(Draw, ASectorFadesOverOnePixelOnEachSide) {
    const OwnedImage<RGBA8> image = sector(-0.25F / 14, kPi / 2 + 0.75F / 14);
    EXPECT_EQ(image(34, 20).a, 64);   // a quarter of a pixel after the start
    EXPECT_EQ(image(20, 34).a, 191);  // three quarters before the stop
    EXPECT_EQ(image(26, 28).a, 128);  // at distance 10
    EXPECT_EQ(image(25, 27).a, 0);
    EXPECT_EQ(image(30, 35).a, 57);  // at distance 18.028
    EXPECT_EQ(image(33, 33).a, 0);
}

TEST(Draw, ShapesFarOutsideOrAtNaNDrawAndAllocateNothing) {
    OwnedImage<L16> depth = support::filledImage(8, 8, L16{0});
    OwnedImage<RGBA8> color = support::filledImage(8, 8, RGBA8{});
    const support::AllocationCounter allocations;
    for (const float far : {-20.0F, 20.0F, 3e38F, -INFINITY, NAN}) {
        aaFillRectFloat(depth.toRef(), far, 0.0F, far + 1, 8.0F, kTop);
        aaSoftDisc(depth.toRef(), far, 4, 1, 3, kTop);
        aaFillSector(color.toRef(), 4, far, 1, 3, 0, 6, kWhite);
    }
    aaFillRectFloat(depth.toRef(), 2.0F, 0.0F, NAN, 8.0F, kTop);
    aaFillRectFloat(depth.toRef(), NAN, 0.0F, 2.0F, 8.0F, kTop);
    verticalSlope(depth.toRef(), {8, 0, 12, 8}, kTop, kTop);
    horizontalSlope(depth.toRef(), {0, 8, 8, 12}, kTop, kTop);
    EXPECT_EQ(allocations.onThisThread(), 0U);
    EXPECT_EQ(support::differences(depth.toRef(), support::filledImage(8, 8, L16{0}).toRef()), "");
    EXPECT_EQ(support::differences(color.toRef(), support::filledImage(8, 8, RGBA8{}).toRef()), "");
}

}  // namespace
}  // namespace ravok
