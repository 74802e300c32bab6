#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "ravok/canvas/blitter.h"
#include "ravok/canvas/color_blit.h"
#include "ravok/canvas/composite.h"
#include "ravok/canvas/gradient_blit.h"
#include "support/images.h"

namespace ravok {
namespace {

constexpr RGBA8 kBlack{0, 0, 0, 255};
constexpr RGBA8 kWhite{255, 255, 255, 255};

constexpr RGBA8 grey(uint8_t level, uint8_t alpha = 255) {
    return {level, level, level, alpha};
}

struct Painted {
    RGBA8 inCell;
    RGBA8 inSpan;
};

/// Paints a row whose coverage is `sum` throughout: its first pixels as a cell, the rest as a span.
template <class Paint>
Painted paintRow(const Paint& paint, RGBA8 under, int32_t sum,
                 WindingRule rule = WindingRule::nonZero) {
    std::array<RGBA8, 8> pixels;
    pixels.fill(under);
    CoverageRow coverage;
    coverage.setColumns(0, 8);
    coverage.depositRun(0, sum);
    const Blitter blitter = makeBlitter(paint, rule);
    blitter.doBlit(blitter.userData, coverage, {pixels.data(), 0, 8, 0});
    return {pixels.front(), pixels.back()};
}

TEST(ColorBlit, BlendsCellsAndSpansByTheirOwnFormulas) {
    const struct {
        RGBA8 color, under;
        int32_t sum;
        RGBA8 inCell, inSpan;
    } cases[] = {
        {kWhite, kBlack, 32768, grey(253), kWhite},
        {kWhite, kBlack, -3 * 32768, grey(253), kWhite},
        {kWhite, kBlack, INT32_MIN, grey(253), kWhite},
        {kWhite, kBlack, 32641, grey(253), kWhite},
        {kWhite, kBlack, 32640, grey(253), grey(253, 254)},
        {kWhite, kBlack, 16384, grey(127), grey(127, 254)},
        {kBlack, kWhite, 127, kWhite, kWhite},
        {kBlack, kWhite, 128, kWhite, grey(254, 254)},
        {grey(255, 20), kBlack, 32768, grey(19, 237), grey(19, 236)},
        {grey(255, 20), kWhite, 32768, grey(255, 237), grey(254, 236)},
        {{200, 100, 0, 128}, {0, 40, 80, 0}, 32768, {99, 70, 41, 63}, {99, 69, 40, 63}},
    };
    for (const auto& c : cases) {
        const Painted painted = paintRow(ColorBlit(c.color), c.under, c.sum);
        EXPECT_EQ(painted.inCell, c.inCell) << "case " << &c - cases;
        EXPECT_EQ(painted.inSpan, c.inSpan) << "case " << &c - cases;
    }
}

TEST(ColorBlit, EvenOddCoverageRisesAndFallsWithEachWinding) {
    const std::pair<int32_t, uint8_t> cases[] = {{16384, 127}, {32768, 255},  {49152, 126},
                                                 {65536, 0},   {-32768, 255}, {-65536, 0}};
    for (const auto& [sum, level] : cases) {
        EXPECT_EQ(paintRow(ColorBlit(kWhite), kBlack, sum, WindingRule::evenOdd).inSpan.r, level)
            << sum;
    }
}

TEST(CompositeRow, CombinesComponentsAndEndsOpaque) {
    const struct {
        CompositeOp op;
        RGBA8 source, destination, result;
    } cases[] = {
        {CompositeOp::add, {255, 20, 0, 255}, grey(100, 9), {255, 120, 100, 255}},
        {CompositeOp::subtract, {255, 20, 0, 255}, grey(100, 9), {0, 80, 100, 255}},
        {CompositeOp::lighten, {255, 20, 0, 255}, grey(100, 9), {255, 99, 99, 255}},
        {CompositeOp::darken, {255, 20, 0, 255}, grey(100, 9), {99, 20, 0, 255}},
        {CompositeOp::lighten, {120, 20, 0, 128}, grey(100), {169, 99, 99, 255}},
        {CompositeOp::darken, {120, 20, 0, 128}, grey(100), {99, 69, 49, 255}},
        {CompositeOp::lighten, {}, grey(255, 0), grey(254)},
    };
    for (const auto& c : cases) {
        RGBA8 pixel = c.destination;
        compositeRow(c.op, {&c.source, 1}, {&pixel, 1});
        EXPECT_EQ(pixel, c.result) << "case " << &c - cases;
    }
}

TEST(GradientBlit, WeighsByCoverageAndByTheEntrysAlpha) {
    const struct {
        RGBA8 entry;
        int32_t sum;
        uint8_t linear, angular;  // red, in a span over black
    } cases[] = {
        {kWhite, 32768, 254, 255},  // only the angular paint stores
        {kWhite, 32640, 253, 254},         {kWhite, 16384, 127, 127},
        {grey(255, 128), 32768, 127, 128}, {grey(255, 0), 32768, 0, 0},
    };
    for (const auto& c : cases) {
        Gradient gradient;
        gradient.addStop(0, c.entry);
        EXPECT_EQ(paintRow(LinearBlit{{&gradient}, {}, {}}, kBlack, c.sum).inSpan.r, c.linear);
        EXPECT_EQ(paintRow(EllipticalBlit{{&gradient}, {}}, kBlack, c.sum).inSpan.r, c.linear);
        EXPECT_EQ(paintRow(AngularBlit{&gradient, {}}, kBlack, c.sum).inSpan.r, c.angular);
    }
}

}  // namespace
}  // namespace ravok
