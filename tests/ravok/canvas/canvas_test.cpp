#include "ravok/canvas/canvas.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <numbers>
#include <random>

#include "support/allocation_counter.h"
#include "support/images.h"
#include "support/polygon_area.h"

namespace ravok {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr RGBA8 kBlack{0, 0, 0, 255};
constexpr RGBA8 kWhite{255, 255, 255, 255};

/// Paints white on black.
class CanvasTest : public testing::Test {
protected:
    CanvasTest() { clear(); }

    void clear() {
        image_.toRef().fillAll(kBlack);
        canvas_.initialize(image_.toRef());
        canvas_.fillStyle(kWhite);
        canvas_.beginPath();
    }

    std::string differencesFrom(const support::Polygon& polygon, int tolerance) const {
        OwnedImage<RGBA8> expected(image_.width(), image_.height());
        for (int32_t y = 0; y < expected.height(); ++y) {
            for (int32_t x = 0; x < expected.width(); ++x) {
                const double area = std::abs(signedAreaInPixel(polygon, x, y));
                expected(x, y) = blendColor(kWhite, kBlack, std::lround(255 * area));
            }
        }
        return support::differences(image_.toRef(), expected.toRef(), tolerance);
    }

    OwnedImage<RGBA8> image_{31, 30};
    Canvas canvas_;
};

TEST_F(CanvasTest, TranslationsAddUpAndAnOpenSubpathIsClosed) {
    canvas_.translate(10, -3);
    canvas_.translate(-8.5F, 4);
    canvas_.moveTo(20, 20);  // a point alone is no shape
    canvas_.moveTo(0, 0);
    canvas_.lineTo(25, 4.25F);
    canvas_.lineTo(7, 27);
    canvas_.fill();
    EXPECT_EQ(differencesFrom({{1.5, 1}, {26.5, 5.25}, {8.5, 28}}, 3), "");
}

TEST_F(CanvasTest, ArcsSweepInTheirDirectionAndAtMostOnce) {
    const struct {
        float start, end;
        bool anticlockwise;
        double sweep;
    } cases[] = {
        {0, kPi / 2, false, kPi / 2},
        {0, kPi / 2, true, -1.5 * kPi},
        {0, -kPi / 2, false, 1.5 * kPi},
        {1, 1 + 2.5F * kPi, false, 2 * kPi},
        {1, 1 - 2.5F * kPi, true, -2 * kPi},
        {7, 6, true, -1},
        {2, 2, false, 0},
        {2, 2, true, 0},
    };
    for (const auto& c : cases) {
        clear();
        canvas_.moveTo(15, 15);
        canvas_.arc(15, 15, 13, c.start, c.end, c.anticlockwise);
        canvas_.fill();

        support::Polygon sector{{15, 15}};
        for (int i = 0; i <= 64; ++i) {
            const double angle = c.start + c.sweep * i / 64;
            sector.push_back({15 + 13 * std::cos(angle), 15 + 13 * std::sin(angle)});
        }
        // A flattened curve strays by up to 0.27 pixel.
        EXPECT_EQ(differencesFrom(sector, 75), "") << "case " << &c - cases;
    }
}

// A hundredth of a radian past whole quarter turns, which rounding may add, needs no more cubics.
TEST(Canvas, CutsAnArcIntoQuarterTurnsAtMost) {
    const struct {
        float sweep;
        int32_t segments;
    } cases[] = {
        {0.001F, 1},            // (0.001 - 0.01) / (pi / 2) rounds up to 0, and 1 is the least
        {kPi / 2, 1},           // 0.9936
        {kPi / 2 + 0.009F, 1},  // 0.99936
        {kPi / 2 + 0.011F, 2},  // 1.00064
        {kPi, 2},               // 1.9936
        {-1.5F * kPi, 3},       // 2.9936
        {4.8F, 4},              // 3.0494
        {2 * kPi, 4},           // 3.9936
    };
    for (const auto& c : cases) EXPECT_EQ(arcSegmentCount(c.sweep), c.segments) << c.sweep;
}

TEST_F(CanvasTest, NestedShapesFollowTheFillRule) {
    for (const int rule : {0, 1, 5}) {
        clear();
        canvas_.fillRule(static_cast<FillRule>(rule));
        canvas_.rect(0, 0, 30, 30);
        canvas_.rect(10, 10, 12, 12);
        canvas_.fill();
        EXPECT_EQ(image_(5, 15), kWhite);
        EXPECT_EQ(image_(17, 15), rule == 0 ? kWhite : kBlack) << rule;
    }
}

TEST_F(CanvasTest, CompositeOperationsActOnTheRowsOfThePath) {
    constexpr RGBA8 kUnder{100, 100, 100, 7};
    const struct {
        int op;
        RGBA8 covered, beside;
    } cases[] = {
        {1, {255, 130, 100, 255}, {100, 100, 100, 255}},
        {2, {0, 70, 100, 255}, {100, 100, 100, 255}},
        {3, {200, 99, 99, 255}, {99, 99, 99, 255}},
        {4, {99, 30, 0, 255}, {99, 99, 99, 255}},
        {7, {200, 30, 0, 255}, kUnder},
    };
    for (const auto& c : cases) {
        clear();
        image_.toRef().fillAll(kUnder);
        canvas_.compositeOperation(static_cast<CompositeOperation>(c.op));
        canvas_.fillStyle({200, 30, 0, 255});
        canvas_.rect(0, 10, 20, 10);
        canvas_.fill();
        for (int32_t y = 0; y < 30; ++y) {
            const bool swept = y >= 10 && y < 20;
            EXPECT_EQ(image_(10, y), swept ? c.covered : kUnder) << c.op;
            EXPECT_EQ(image_(30, y), swept ? c.beside : kUnder) << c.op;
        }
    }
}

TEST_F(CanvasTest, InitializeForgetsTheLastDraw) {
    canvas_.translate(100, 100);
    canvas_.fillRule(FillRule::evenOdd);
    canvas_.compositeOperation(CompositeOperation::add);
    image_.toRef().fillAll(kWhite);

    canvas_.initialize(image_.toRef());
    canvas_.beginPath();
    canvas_.rect(0, 0, 30, 30);
    canvas_.rect(0, 0, 30, 30);
    canvas_.fill();
    EXPECT_EQ(image_(15, 15), kBlack);
}

/// One shape with any paint, rule and operation, whose every number comes from `number`.
template <class Number>
void drawAnything(Canvas& canvas, std::mt19937& random, Number number) {
    const auto point = [&] { return Vector2{number(), number()}; };
    if (const auto kind = random() % 4; kind < 3) {
        CanvasGradient& gradient = canvas.createGradient(
            {static_cast<CanvasGradient::Kind>(kind), point(), point(), point()});
        gradient.addColorStop(number(), kWhite);
        gradient.addColorStop(number(), kBlack);
        canvas.fillStyle(gradient);
    }
    canvas.fillRule(static_cast<FillRule>(random() % 2));
    canvas.compositeOperation(static_cast<CompositeOperation>(random() % 8));
    canvas.translate(number(), number());
    canvas.beginPath();
    canvas.rect(number(), number(), number(), number());
    canvas.lineTo(number(), number());
    canvas.arc(number(), number(), number(), number(), number(), random() % 2 == 0);
    canvas.fill();
}

TEST(Canvas, TouchesNothingOutsideItsImageWhateverTheCoordinates) {
    constexpr float kHostile[] = {NAN,  INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, 1e20F,
                                  3e9F, 8388607,  -8388607,  8388608, 1e-40F,   0};
    std::mt19937 random(2);
    Canvas canvas;
    int roundsThatPainted = 0;
    for (uint32_t round = 0; round < 600; ++round) {
        // Every fourth window ends with the allocation, where the address sanitizer watches.
        const Box window = Box::rectangle(3, 2, round % 14, round % 9);
        const int32_t margin = round % 4 == 0 ? 0 : 4;
        const auto before =
            support::randomImage<RGBA8>(window.maxX + margin, window.maxY + margin, round);
        OwnedImage<RGBA8> image = support::copyOf(before.toRef());

        canvas.initialize(image.toRef().crop(window));
        drawAnything(canvas, random, [&] {
            const bool hostile = round % 3 == 0 && random() % 4 == 0;
            return hostile ? kHostile[random() % std::size(kHostile)]
                           : random() % 3000 / 100.0F - 12;
        });

        if (!support::differences(image.toRef(), before.toRef()).empty()) ++roundsThatPainted;
        before.toRef().crop(window).blitTo(image.toRef().crop(window));
        ASSERT_EQ(support::differences(image.toRef(), before.toRef()), "") << "round " << round;
    }
    EXPECT_GT(roundsThatPainted, 200);
}

TEST_F(CanvasTest, ARepeatedDrawAllocatesNothing) {
    CanvasGradient& gradient = canvas_.createGradient({CanvasGradient::Kind::linear, {}, {30, 0}});
    gradient.addColorStop(0, kWhite);
    const auto draw = [&](const Box& dirty) {
        canvas_.initialize(image_.toRef().crop(dirty));
        canvas_.beginPath();
        for (int i = 0; i < 200; ++i) canvas_.rect(0.1F * i, 0.1F * i, 5, 5);
        canvas_.fill();
        canvas_.fillStyle(gradient);
        canvas_.compositeOperation(CompositeOperation::add);
        canvas_.fillCircle(15, 15, 12);
    };
    draw(image_.bounds());

    const support::AllocationCounter allocations;
    draw({3, 4, 20, 21});
    draw(image_.bounds());
    EXPECT_EQ(allocations.onThisThread(), 0U);
}

}  // namespace
}  // namespace ravok
