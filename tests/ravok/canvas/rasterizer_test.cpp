#include "ravok/canvas/rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/images.h"
#include "support/polygon_area.h"

namespace ravok {
namespace {

using support::Polygon;

/// Rasterizes with a blitter that stores each pixel's signed coverage in place of a colour.
class CoverageTest : public testing::Test {
protected:
    void begin(const Box& clip) {
        clip_ = clip;
        rasterizer_.initialise(clip);
    }

    void add(const Polygon& polygon) {
        rasterizer_.moveTo(Vector2(polygon[0].x, polygon[0].y));
        for (const support::Corner& corner : polygon)
            rasterizer_.lineTo(Vector2(corner.x, corner.y));
        rasterizer_.closeSubpath();
    }

    void finish() {
        sums_ = support::filledImage(clip_.maxX, clip_.maxY, RGBA8{});
        rasterizer_.rasterize(sums_.toRef(), {nullptr, storeSums}, CompositeOp::sourceOver);
    }

    int32_t sumAt(int32_t x, int32_t y) const { return simd::load<int32_t>(&sums_(x, y)); }

    /// The largest difference from the true areas, in pixels.
    double worstError(const Box& clip, const Polygon& polygon) {
        begin(clip);
        add(polygon);
        finish();
        double worst = 0;
        for (int32_t y = 0; y < clip.maxY; ++y) {
            for (int32_t x = 0; x < clip.maxX; ++x) {
                const double area = clip.contains(x, y) ? signedAreaInPixel(polygon, x, y) : 0;
                worst = std::max(worst, std::abs(sumAt(x, y) / double{kFullCoverage} - area));
            }
        }
        return worst;
    }

    Rasterizer rasterizer_;

private:
    static void storeSums(const void* /*userData*/, CoverageRow& coverage, const Scanline& line) {
        const auto cell = [&](int32_t x, simd::I32x4 sums) {
            line.storeCell(x, simd::U8x16(sums));
        };
        const auto span = [&](int32_t begin, int32_t end, int32_t sum) {
            for (int32_t x = begin; x < end; x += kCellPixels) cell(x, simd::I32x4{} + sum);
        };
        coverage.walk(span, cell);
    }

    Box clip_;
    OwnedImage<RGBA8> sums_;
};

TEST_F(CoverageTest, IsExactForShapesOnTheSubpixelGrid) {
    const Polygon shapes[] = {
        {{1, 1}, {2, 1}, {2, 2}, {1, 2}},          // clockwise
        {{1, 1}, {1, 2}, {2, 2}, {2, 1}},          // anticlockwise
        {{1, 1}, {1.5, 1}, {1.5, 3}, {1, 3}},      // half a column
        {{0, 0}, {4, 0}, {0, 4}},                  // a diagonal
        {{-2, 0.25}, {2, 0.25}, {2, 3}, {-2, 3}},  // out on the left
        {{6, 1}, {10, 1}, {10, 9}, {6, 9}},        // out on the right, and below
        {{-9, 1}, {-3, 1}, {-5, 4}},               // wholly beside the box
        {{-4, 0}, {12, 4}, {-4, 4}},               // through both sides
    };
    for (const Polygon& shape : shapes) {
        EXPECT_EQ(worstError({0, 0, 8, 5}, shape), 0.0) << "shape " << &shape - shapes;
    }
}

TEST_F(CoverageTest, AgreesWithTheAreasOfRandomPolygons) {
    // Clipping and stepping each round to 1/256 pixel, and several edges may share a pixel.
    constexpr double kTolerance = 4.0 / 256;
    std::mt19937 random(1);
    const auto below = [&](uint32_t limit) { return static_cast<int32_t>(random() % limit); };
    for (int round = 0; round < 300; ++round) {
        // Some rows are longer than one word of the cell mask.
        const Box clip = round % 20 == 0 ? Box::rectangle(below(300), 0, 300 + below(300), 3)
                                         : Box::rectangle(below(6), below(4), below(22), below(12));
        Polygon polygon(3 + below(5));
        for (support::Corner& corner : polygon) {
            const int32_t reach = std::array{0, 0, 8, 300, 30'000}[below(5)];
            const auto coordinate = [&](int32_t limit) {
                return below((limit + 2 * reach) * kSubpixels + 1) / double{kSubpixels} - reach;
            };
            corner = {coordinate(clip.maxX), coordinate(clip.maxY)};
        }
        ASSERT_LE(worstError(clip, polygon), kTolerance) << "round " << round;
    }
}

TEST_F(CoverageTest, AnAlmostVerticalEdgeLeavesNoSpeckWhereItChangesColumn) {
    const double subpixel = 1.0 / kSubpixels;
    EXPECT_LE(
        worstError({0, 0, 4, 540}, {{2 - subpixel, 0}, {2 + subpixel, 540}, {0, 540}, {0, 0}}),
        2 * subpixel);
}

TEST_F(CoverageTest, AnAbandonedPathLeavesNothingBehind) {
    begin({0, 0, 30, 30});
    add({{-5, 0.5}, {40, 3.5}, {12, 29.5}});
    EXPECT_EQ(worstError({0, 0, 30, 31}, {{0, 0}, {30, 0}, {30, 31}, {0, 31}}), 0.0);
}

TEST_F(CoverageTest, ACubicEnclosesItsArea) {
    // The parabola y = 80 - (x - 40)^2 / 20, which cuts off two thirds of its box.
    begin({0, 0, 80, 80});
    rasterizer_.cubicTo({80 / 3.0F, 320 / 3.0F}, {160 / 3.0F, 320 / 3.0F}, {80, 0});
    rasterizer_.closeSubpath();
    finish();
    double area = 0;
    for (int32_t y = 0; y < 80; ++y) {
        for (int32_t x = 0; x < 80; ++x) area += sumAt(x, y) / double{kFullCoverage};
    }
    // Chords lie inside the curve, by less than a fifth of a pixel on average over its length.
    EXPECT_LE(area, 80 * 80 * 2 / 3.0);
    EXPECT_GE(area, 80 * 80 * 2 / 3.0 - 186 / 5.0);
}

TEST_F(CoverageTest, ACubicWhoseControlPointsLieOnItsEndAddsNothing) {
    begin({0, 0, 4, 4});
    rasterizer_.cubicTo({0, 4}, {0, 4}, {0, 4});
    finish();
    EXPECT_EQ(sumAt(2, 2), 0);
}

}  // namespace
}  // namespace ravok
