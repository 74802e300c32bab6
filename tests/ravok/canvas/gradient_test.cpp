#include "ravok/canvas/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "ravok/canvas/canvas.h"
#include "support/images.h"

namespace ravok {
namespace {

constexpr RGBA8 kBlack{0, 0, 0, 255};
constexpr RGBA8 kWhite{255, 255, 255, 255};
constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kBlue{0, 0, 255, 255};

Gradient withStops(std::initializer_list<std::pair<float, RGBA8>> stops) {
    Gradient gradient;
    for (const auto& [position, color] : stops) gradient.addStop(position, color);
    return gradient;
}

std::vector<RGBA8> tableOf(Gradient gradient) {
    const std::span<const RGBA8> table = gradient.getLookup();
    return {table.begin(), table.end()};
}

TEST(Gradient, TheTableHasAnEntryForEachLevelOfItsSteepestStretch) {
    const std::vector<RGBA8> greys = tableOf(withStops({{0, kBlack}, {1, kWhite}}));
    ASSERT_EQ(greys.size(), 255U);
    for (uint8_t i = 0; i < 255; ++i) EXPECT_EQ(greys[i], (RGBA8{i, i, i, 255}));

    const std::vector<RGBA8> half = tableOf(withStops({{0, kRed}, {0.5F, kBlue}}));
    ASSERT_EQ(half.size(), 510U);
    EXPECT_EQ(half[254], (RGBA8{1, 0, 254, 255}));
    EXPECT_EQ(std::count(half.begin(), half.end(), kBlue), 255);

    EXPECT_EQ(withStops({{0.5F, kRed}, {0.51F, kBlue}}).lutLength(), 1024);
    EXPECT_EQ(tableOf(withStops({{0.3F, kRed}})), std::vector(32, kRed));
    EXPECT_EQ(tableOf({}), std::vector(32, RGBA8{}));
}

TEST(Gradient, StopsAtOnePlaceMakeAHardEdgeInTheOrderTheyCame) {
    std::vector edge(16, kRed);
    edge.resize(32, kBlue);
    EXPECT_EQ(tableOf(withStops({{0.5F, kRed}, {0.5F, kBlue}})), edge);
    EXPECT_EQ(tableOf(withStops({{0.5001F, kBlue}, {0.5F, kRed}})), edge);
}

TEST(Gradient, PositionsAreClampedWithNanAsZero) {
    const std::vector<RGBA8> expected = tableOf(withStops({{0, kRed}, {1, kBlue}}));
    EXPECT_EQ(tableOf(withStops({{2, kBlue}, {-1, kRed}})), expected);
    EXPECT_EQ(tableOf(withStops({{INFINITY, kBlue}, {NAN, kRed}})), expected);
}

TEST(Gradient, TracksChangesAndOpacityUntilReset) {
    Gradient gradient = withStops({{0, {1, 2, 3, 200}}, {1, kRed}});
    EXPECT_FALSE(gradient.isOpaque());
    EXPECT_EQ(gradient.length(), 2U);
    EXPECT_EQ(gradient.lutLength(), 254);
    EXPECT_FALSE(gradient.hasChanged());

    gradient.reset();
    EXPECT_TRUE(gradient.isOpaque());
    EXPECT_EQ(gradient.getLookup().back(), RGBA8{});
    gradient.addStop(0, kBlue);
    EXPECT_EQ(gradient.getLookup().back(), kBlue);
}

TEST(CanvasGradient, EachKindMapsPixelCentresOntoItsRamp) {
    using Kind = CanvasGradient::Kind;
    // Each ramp is a function of the offset from the origin. The radii are (16, 12) and (-6, 8).
    const auto along = [](double x, double y) { return (16 * x + 12 * y) / 400; };
    const auto across = [](double x, double y) { return (-6 * x + 8 * y) / 100; };
    const std::pair<Kind, std::function<double(double, double)>> kinds[] = {
        {Kind::linear, along},
        {Kind::elliptical,
         [&](double x, double y) { return std::hypot(along(x, y), across(x, y)); }},
        {Kind::angular,
         [&](double x, double y) {
             return 0.5 + std::atan2(-across(x, y), -along(x, y)) / (2 * std::numbers::pi);
         }},
    };
    for (const auto& [kind, ramp] : kinds) {
        OwnedImage<RGBA8> image = support::filledImage(45, 40, kBlack);
        Canvas canvas;
        CanvasGradient& gradient = canvas.createGradient({kind, {2, 1}, {18, 13}, {-4, 9}});
        gradient.addColorStop(0, kBlack);
        gradient.addColorStop(1, Color{HSLAf{0, 0, 1, 1}});
        canvas.initialize(image.toRef());
        canvas.translate(20, 19);
        canvas.fillStyle(gradient);
        canvas.fillCircle(0, 0, 100);

        // The table, the weight and the blend each round down by up to a level.
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 45; ++x) {
                const double position = std::clamp(ramp(x + 0.5 - 22, y + 0.5 - 20), 0.0, 1.0);
                ASSERT_NEAR(image(x, y).g, 255 * position - 1.5, 1.75)
                    << "kind " << static_cast<int>(kind) << " at " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace ravok
