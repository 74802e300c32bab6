// What the widgets draw into the PBR maps, checked against their geometry.

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <type_traits>
#include <utility>

#include "ravok/pbrwidgets/color_correction.h"
#include "ravok/pbrwidgets/imageknob.h"
#include "ravok/pbrwidgets/onoffswitch.h"
#include "ravok/pbrwidgets/paramhint.h"
#include "ravok/pbrwidgets/slider.h"
#include "resampler/resampler.h"
#include "widget_test.h"

namespace ravok {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr Box kWhole{0, 0, 320, 200};
constexpr RGBA8 kDiffuseUnder{10, 20, 30, 40};
constexpr RGBA8 kMaterialUnder{50, 60, 70, 80};

/// (c a + d (255 - a)) / 255 in every channel, alpha included, the quotient truncated.
RGBA8 blend8(RGBA8 c, RGBA8 d, int a) {
    const auto channel = [a](int over, int under) {
        return static_cast<uint8_t>((over * a + under * (255 - a)) / 255);
    };
    return {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), channel(c.a, d.a)};
}

/// A share from 0 to 1 as an 8-bit weight, to the nearest.
int weight8(float share) {
    return static_cast<int>(std::clamp(share, 0.0F, 1.0F) * 255 + 0.5F);
}

TEST_F(PBRWidgetTest, TheKnobsPointerTurnsClockwiseThroughTheTop) {
    UIKnob& knob = place<UIKnob>({0, 0, 100, 100}, level);
    knob.leds.count = 1;
    knob.trail.visible = false;
    // From the pointer LED's centre, 0.8 R from the knob's: R = 0.75 x 50, the knob at
    // (49.5, 49.5).
    for (const double value : {0.0, 0.5, 1.0}) {
        level.setFromHost(value);
        const Maps maps = drawAlone(knob, {&kWhole, 1});
        double sumX = 0;
        double sumY = 0;
        double sum = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // On the grey body, the LED is pink.
                const bool onBody = std::hypot(x - 49.5, y - 49.5) < 36.5;
                const int green = maps.diffuse(x, y).g;
                const double pink = onBody && green < 200 ? 235 - green : 0;
                sumX += pink * x;
                sumY += pink * y;
                sum += pink;
            }
        }
        const double angle = -0.75 * kPi + 1.5 * kPi * value;
        EXPECT_NEAR(sumX / sum, 49.5 + 30 * std::sin(angle), 0.5) << value;
        EXPECT_NEAR(sumY / sum, 49.5 - 30 * std::cos(angle), 0.5) << value;
    }
}

TEST_F(PBRWidgetTest, TheKnobsTrailIsLitFromItsBaseToTheValue) {
    UIKnob& knob = place<UIKnob>({0, 0, 100, 100}, level);
    // The trail runs 0.85 to 0.97 of 50 pixels from the centre: at 45.5 on the left and right.
    const auto leftAndRight = [&] {
        const Maps maps = drawAlone(knob, {&kWhole, 1}, {0, 0, 0, 0});
        return std::pair{maps.diffuse(4, 49), maps.diffuse(95, 49)};
    };
    level.setFromHost(0.5);
    EXPECT_EQ(leftAndRight(), std::pair(knob.trail.diffuseLit, knob.trail.diffuseUnlit));
    level.setFromHost(1);
    EXPECT_EQ(leftAndRight(), std::pair(knob.trail.diffuseLit, knob.trail.diffuseLit));

    knob.baseAngle = 0;
    knob.trail.useColourBelowBase = true;
    level.setFromHost(0);
    EXPECT_EQ(leftAndRight(), std::pair(knob.trail.diffuseBelowBase, knob.trail.diffuseUnlit));
    level.setFromHost(1);
    EXPECT_EQ(leftAndRight(), std::pair(knob.trail.diffuseUnlit, knob.trail.diffuseLit));
}

TEST_F(PBRWidgetTest, TheKnobsMaterialIsWholeInsideAndFadesOverItsLastFivePixels) {
    UIKnob& knob = place<UIKnob>({0, 0, 100, 100}, level);
    knob.leds.count = 0;
    knob.trail.visible = false;
    const Maps maps = drawAlone(knob, {&kWhole, 1});
    // About (49.5, 49.5) with R = 0.75 x 50: whole out to R - 5, by the squared distance to R.
    constexpr RGBA8 kMaterial{0, 255, 128, 255};
    constexpr float kR = 37.5F;
    constexpr float kInner = (kR - 5) * (kR - 5);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const float dx = static_cast<float>(x) - 49.5F;
            const float dy = static_cast<float>(y) - 49.5F;
            const float dd = dx * dx + dy * dy;
            const RGBA8 expected =
                dd >= kR * kR
                    ? kMaterialUnder
                    : blend8(kMaterial, kMaterialUnder,
                             dd < kInner ? 255 : weight8(1 - (dd - kInner) / (kR * kR - kInner)));
            ASSERT_EQ(maps.material(x, y), expected) << x << ", " << y;
        }
    }
}

TEST_F(PBRWidgetTest, TheKnobsLEDsMoveFromTheirUnlitToTheirLitColourAsItIsPushed) {
    UIKnob& knob = place<UIKnob>({0, 0, 100, 100}, level);
    knob.leds.count = 1;  // at the value's angle, which is straight up at 0.5
    knob.trail.visible = false;
    constexpr RGBA8 kBody{233, 235, 236, 0};
    constexpr float kR = 37.5F;
    const double k = std::exp(-40.0 / 60);
    float pushed = 0;
    user.press(50, 50);
    for (int frame = 0; frame < 3; ++frame) {
        // (1 - p) (255, 140, 220, 40) + p (255, 140, 220, 215), truncated; 0.8 R from the centre at
        // rest and 0.7 R pushed in; 0.127 R wide, by 1 - dd / r².
        const auto alpha = static_cast<uint8_t>(40 * (1 - pushed) + 215 * pushed);
        const RGBA8 color{255, 140, 220, alpha};
        const float centreY = 49.5F - ((1 - pushed) * 0.8F + pushed * 0.7F) * kR;
        const float r = 0.127F * kR;
        const Maps maps = drawAlone(knob, {&kWhole, 1});
        int lit = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const float dx = static_cast<float>(x) - 49.5F;
                const float dy = static_cast<float>(y) - centreY;
                const float dd = dx * dx + dy * dy;
                if (dd >= r * r) continue;
                ++lit;
                EXPECT_EQ(maps.diffuse(x, y), blend8(color, kBody, weight8(1 - dd / (r * r))))
                    << frame << ": " << x << ", " << y;
            }
        }
        EXPECT_GT(lit, 60);
        user.frame();
        pushed = static_cast<float>(pushed * k + (1 - k));
    }
}

TEST_F(PBRWidgetTest, TheKnobsShapesRiseToTheirHeights) {
    UIKnob& knob = place<UIKnob>({0, 0, 100, 100}, level);
    knob.leds.count = 0;
    // At (49, 68), 18.5 pixels below the centre: d² = 342.5 of R² = 1406.25.
    const struct {
        KnobShape shape;
        int centre;
        int below;  ///< or -1
    } cases[] = {
        {KnobShape::hollow, 38400, -1},  {KnobShape::cylinder, 65535, 65535},
        {KnobShape::cone, 65535, 49815},  // by 1 - d² / R²
        {KnobShape::dome, 65535, -1},    {KnobShape(7), 1000, 1000},
    };
    for (const auto& [shape, centre, below] : cases) {
        knob.body.shape = shape;
        const Maps maps = drawAlone(knob, {&kWhole, 1});
        EXPECT_NEAR(maps.depth(49, 49).l, centre, 50) << static_cast<int>(shape);
        if (below >= 0) {
            EXPECT_NEAR(maps.depth(49, 68).l, below, 300) << static_cast<int>(shape);
        }
        EXPECT_EQ(maps.depth(49, 99).l, 1000) << "outside the body";
    }
}

TEST_F(PBRWidgetTest, TheSlidersHandleHasTheHeightOfItsStyle) {
    UISlider& slider = place<UISlider>({0, 0, 20, 100}, steps);
    steps.setFromHost(0);
    // The handle is 14 x 25 at the bottom, (3, 75) to (17, 100); the trail 4 wide, from x = 8.
    const struct {
        UISlider::HandleStyle style;
        uint16_t top;
        uint16_t middle;
    } cases[] = {
        {UISlider::HandleStyle::ridged, 15000, 51400},
        {UISlider::HandleStyle::raised, 20000, 50000},
        {UISlider::HandleStyle::sunken, 50000, 20000},
        {UISlider::HandleStyle::flat, 50000, 50000},
        {UISlider::HandleStyle(9), UIElement::kDefaultDepth.l, UIElement::kDefaultDepth.l},
    };
    for (const auto& [style, top, middle] : cases) {
        slider.handle.style = style;
        slider.setDirtyWhole();
        const Maps maps = drawAlone(slider, {&kWhole, 1});
        EXPECT_EQ(maps.depth(4, 75).l, top) << static_cast<int>(style);
        EXPECT_NEAR(maps.depth(4, 87).l, middle, 1500) << static_cast<int>(style);
        EXPECT_EQ(maps.depth(10, 40).l, 30000) << "the groove";
        EXPECT_EQ(maps.depth(1, 40).l, 1000) << "beside the groove";
    }
}

TEST_F(PBRWidgetTest, TheSlidersTrailIsLitBetweenTheRowsOfItsBaseAndOfTheValue) {
    // 20 x 100 with a groove of 18 (from x = 1) beside a handle of 14 (from x = 3), so that column
    // 1 shows the whole trail. The resting handle is 25 high, the margin int(3.5 + 0.5) = 4.
    UISlider& slider = place<UISlider>({0, 0, 20, 100}, level);
    slider.trail.widthRatio = 0.9F;
    constexpr int kH = 100;
    constexpr int kHandle = 25;
    constexpr int kMargin = 4;
    const struct {
        bool follows;
        float value;
        float base;
    } cases[] = {{true, 0.3F, 0}, {true, 0.3F, 0.8F}, {false, 0.3F, 0}, {false, 0.7F, 0.5F}};
    for (const auto& [followsTravel, value, base] : cases) {
        const bool follows = followsTravel;  // for the lambda below
        slider.handle.followsTravel = follows;
        slider.trail.base = base;
        level.setFromHost(value);
        // Following the handle, from the middle of the handle at the top to its middle at the
        // bottom with two pixels more; otherwise within the margins.
        const int half = kHandle / 2;
        const auto rowOf = [&](float v) {
            if (follows) return static_cast<int>(half + (kH - kHandle + 4) * (1 - v) - 1.5F);
            return static_cast<int>((kH - kMargin) - (kH - 2 * kMargin) * v + 0.5F);
        };
        const int unlitTop = follows ? static_cast<int>(half - 1.5F) : kMargin;
        const int unlitBottom = follows ? static_cast<int>(kH - half + 2.5F) : kH - kMargin;
        const int litTop = std::min(rowOf(value), rowOf(base));
        const int litBottom = std::max(rowOf(value), rowOf(base));
        const RGBA8 lit{240, 165, 102, 130};  // above the base and below it alike

        const Maps maps = drawAlone(slider, {&kWhole, 1});
        for (int y = 0; y < kH; ++y) {
            const RGBA8 shown = maps.diffuse(1, y);
            const bool inGroove = y >= kMargin && y < kH - kMargin;
            if (!inGroove) {
                EXPECT_EQ(shown, kDiffuseUnder) << y;
            } else if (y >= litTop && y < litBottom) {
                EXPECT_EQ(shown, lit) << follows << ' ' << value << ' ' << base << ": " << y;
            } else if (y >= unlitTop && y < unlitBottom) {
                EXPECT_EQ(shown, (RGBA8{130, 90, 45, 5}))
                    << follows << ' ' << value << ' ' << base << ": " << y;
            } else {
                EXPECT_NE(shown, lit) << y;
                EXPECT_NE(shown, (RGBA8{130, 90, 45, 5})) << y;
            }
        }
    }
}

TEST_F(PBRWidgetTest, TheSwitchTiltsAndGlowsAsItTurnsOn) {
    UIOnOffSwitch& button = place<UIOnOffSwitch>({0, 0, 40, 40}, mode);
    // The rocker lies from (4, 4) to (36, 36); off, its top is high.
    Maps maps = drawAlone(button, {&kWhole, 1});
    EXPECT_EQ(maps.depth(20, 4).l, 30000);
    EXPECT_LT(maps.depth(20, 35).l, 1000);
    EXPECT_EQ(maps.depth(2, 20).l, 0) << "the base";
    EXPECT_EQ(maps.diffuse(20, 20), button.offColor);
    EXPECT_EQ(maps.material(20, 20), button.material);

    // On its way, each channel from off to on truncated: a frame of 1/60 s at 10 per second takes
    // the animation to 1 - e^(-1/6) = 0.1535, where the alpha is 200 x 0.1535 = 30.7, and the next
    // to 1 - e^(-1/3) = 0.2835, where it is 56.7.
    mode.setFromHost(1);
    for (const uint8_t alpha : {30, 56}) {
        user.frame();
        maps = drawAlone(button, {&kWhole, 1});
        EXPECT_EQ(maps.diffuse(20, 20), (RGBA8{230, 80, 43, alpha}));
    }
    for (int i = 2; i < 120; ++i) user.frame();
    maps = drawAlone(button, {&kWhole, 1});
    EXPECT_LT(maps.depth(20, 4).l, 1000);
    EXPECT_GT(maps.depth(20, 35).l, 28000);
    const uint8_t settled = maps.diffuse(20, 20).a;
    EXPECT_NEAR(settled, button.onColor.a, 3) << "it stops just short";
    user.moveTo(20, 20);
    maps = drawAlone(button, {&kWhole, 1});
    EXPECT_EQ(maps.diffuse(20, 20).a, settled + 40) << "under the mouse";
    // Held, it glows wherever the mouse goes, until the release; no frame passes, so the press
    // leaves the colour where it is.
    user.press(20, 20);
    user.moveTo(100, 100);
    maps = drawAlone(button, {&kWhole, 1});
    EXPECT_EQ(maps.diffuse(20, 20).a, settled + 40) << "held away from it";
    user.release();
    maps = drawAlone(button, {&kWhole, 1});
    EXPECT_EQ(maps.diffuse(20, 20).a, settled) << "released away from it";

    // Outside the rocker, only the base is written.
    const Box edge{0, 0, 40, 3};
    maps = drawAlone(button, {&edge, 1});
    EXPECT_EQ(maps.depth(20, 1).l, 0);
    EXPECT_EQ(maps.diffuse(20, 1), (RGBA8{10, 20, 30, 40}));
    EXPECT_EQ(maps.material(20, 1), (RGBA8{50, 60, 70, 80}));
}

/// The handle's colour and the lit trail follow the mouse and the drag. A handle that follows the
/// travel glows by 50 under the mouse but not while held; another takes its own colours. While held
/// the lit trail's alpha rises by half.
TEST_F(PBRWidgetTest, TheSlidersColoursFollowTheMouseAndTheDrag) {
    UISlider& slider = place<UISlider>({0, 0, 20, 100}, level);
    slider.handle.colorHovered.a = 77;
    slider.handle.colorDragged.a = 99;
    level.setFromHost(0.5);
    // The handle covers (10, 40); the trail is lit from the value's row down to the base's, and
    // (10, 80) lies below the handle.
    enum class Mouse { away, over, held, released };
    const struct {
        bool follows;
        Mouse mouse;
        uint8_t handle;
        uint8_t trail;
    } cases[] = {
        {true, Mouse::away, 16, 130},       {true, Mouse::over, 16 + 50, 130},
        {true, Mouse::held, 16, 130 + 65},  {true, Mouse::released, 16 + 50, 130},
        {false, Mouse::away, 16, 130},      {false, Mouse::over, 77, 130},
        {false, Mouse::held, 99, 130 + 65}, {false, Mouse::released, 77, 130},
    };
    for (const auto& [follows, mouse, handleAlpha, trailAlpha] : cases) {
        if (slider.handle.followsTravel != follows) {
            slider.handle.followsTravel = follows;
            slider.setDirtyWhole();  // the slider does not hear of this change
        }
        switch (mouse) {
            case Mouse::away: user.moveTo(100, 50); break;
            case Mouse::over: user.moveTo(10, 20); break;
            case Mouse::held: user.press(10, 20); break;
            case Mouse::released: user.release(); break;
        }
        const Maps maps = drawAlone(slider, {&kWhole, 1});
        EXPECT_EQ(maps.diffuse(10, 40), (RGBA8{248, 245, 233, handleAlpha}))
            << follows << ' ' << static_cast<int>(mouse);
        EXPECT_EQ(maps.diffuse(10, 80), (RGBA8{240, 165, 102, trailAlpha}))
            << follows << ' ' << static_cast<int>(mouse);
    }
}

class ParamHintTest : public PBRWidgetTest {
protected:
    /// The frames, counted from 0, in which the hint asked to be redrawn.
    std::vector<int> dirtyFrames(int count) {
        std::vector<int> frames;
        for (int i = 0; i < count; ++i) {
            if (!user.frame().empty()) frames.push_back(i);
        }
        return frames;
    }
    void edit(double normalized, bool end = true) {
        cutoff.beginParamEdit();
        cutoff.setFromGUINormalized(normalized);
        if (end) cutoff.endParamEdit();
    }
    static std::vector<int> run(int first, int length) {
        std::vector<int> frames(length);
        for (int i = 0; i < length; ++i) frames[i] = first + i;
        return frames;
    }

    UIParamHint& hint = place<UIParamHint>({0, 0, 120, 40}, cutoff, font);
};

TEST_F(ParamHintTest, FadesInForAnEditStaysAndFadesOut) {
    user.frame();
    edit(0.25);
    // 0.15 s in, shown until 0.85 s after the change, 0.3 s out: at 60 Hz, 9 and 18 frames.
    std::vector<int> expected = run(0, 9);
    const std::vector<int> fadeOut = run(51, 18);
    expected.insert(expected.end(), fadeOut.begin(), fadeOut.end());
    EXPECT_EQ(dirtyFrames(100), expected);
}

TEST_F(ParamHintTest, HostChangesShowNothingAndAHeldEditKeepsItShown) {
    user.frame();
    cutoff.setFromHost(0.1);
    EXPECT_TRUE(dirtyFrames(10).empty());

    edit(0.3, false);
    EXPECT_EQ(dirtyFrames(200), run(0, 9));
    cutoff.endParamEdit();
    EXPECT_EQ(dirtyFrames(30), run(0, 18));
}

TEST_F(ParamHintTest, ShowsTheValueAndAsMuchOfTheUnitAsFits) {
    EXPECT_EQ(hint.paramString(), "1000.00 Hz");
    const std::string unit(300, 'u');
    auto longer =
        support::TestClient::with(mallocNew<LinearFloatParameter>(0, "Far", unit, 0, 1, 1));
    // Not in the editor, which outlives that parameter.
    const auto far = mallocNew<UIParamHint>(editor->context(), longer->param<Parameter>(0), font);
    EXPECT_EQ(far->paramString(), "1.00 " + unit.substr(0, 251));
}

TEST_F(ParamHintTest, ItsOpacityIsTwiceTheFadeLevel) {
    edit(0.5);
    // The fade rises by dt / 0.15 per tick; the plate's diffuse colour shows by trunc(255 b + 0.5),
    // b being twice the fade level, at most 1.
    const struct {
        double seconds;
        int opacity;
    } steps[] = {{0.015, 51}, {0.0225, 128}, {0.0225, 204}, {0.015, 255}};
    for (const auto& [seconds, opacity] : steps) {
        user.tick(seconds);
        hint.setDirtyWhole();
        const Maps maps = drawAlone(hint, {&kWhole, 1});
        EXPECT_EQ(maps.diffuse(0, 39), blend8(RGBA8{90, 90, 90, 0}, kDiffuseUnder, opacity))
            << opacity;
    }
}

TEST_F(ParamHintTest, TheBoxRisesAsTheFadeEnds) {
    edit(0.5);
    // Three quarters in: the box is 0.9 of the hint and half-way up; the plate is around it.
    user.tick(0.1125);
    Maps maps = drawAlone(hint, {&kWhole, 1});
    EXPECT_EQ(maps.depth(60, 20).l, 25000);
    EXPECT_EQ(maps.depth(2, 38).l, 0);
    EXPECT_EQ(maps.material(60, 20), hint.boxMaterial);
    // Half-way from the low to the high colour, to the nearest: 90 / 2 + 245 / 2 = 167.5 is 168.
    EXPECT_EQ(maps.diffuse(7, 3), (RGBA8{168, 168, 168, 15}));
    user.tick(0.1);
    hint.setDirtyWhole();
    maps = drawAlone(hint, {&kWhole, 1});
    EXPECT_EQ(maps.depth(1, 1).l, 50000);
    EXPECT_EQ(maps.depth(60, 20).l, 50000);
    EXPECT_EQ(maps.diffuse(1, 1), hint.boxDiffuseHigh);
}

TEST_F(PBRWidgetTest, ColorCorrectionTablesFollowLiftGammaGainAndContrast) {
    const auto smooth = [](double x) { return (3 - 2 * x) * x * x; };
    const auto lift = static_cast<double>(0.2F);
    const struct {
        UIColorCorrection::Grade grade;
        std::function<double(double)> curve;
        double tolerance;
    } cases[] = {
        {{}, [](double x) { return x; }, 0},
        {{.contrast = 1}, smooth, 0},
        {{.contrast = 0.5F}, [&](double x) { return 0.5 * x + 0.5 * smooth(x); }, 0},
        {{.gamma = 2}, [](double x) { return std::sqrt(x); }, 1},
        {{.lift = 0.2F, .gain = 0.5F}, [&](double x) { return (lift * (1 - x) + x) * 0.5; }, 0},
        {{.gain = 3}, [](double x) { return std::min(1.0, 3 * x); }, 0},
    };
    UIColorCorrection& grading = place<UIColorCorrection>({0, 0, 10, 10});
    for (const auto& [grade, curve, tolerance] : cases) {
        grading.setLiftGammaGainContrast(grade.lift, grade.gamma, grade.gain, grade.contrast);
        for (int channel = 0; channel < 3; ++channel) {
            for (int i = 0; i < 256; ++i) {
                const double expected = std::floor(curve(i / 255.0) * 255 + 0.5);
                ASSERT_NEAR(grading.table(channel)[i], expected, tolerance)
                    << grade.lift << ' ' << grade.gamma << ' ' << grade.gain << ' '
                    << grade.contrast << ": " << i;
            }
        }
    }
}

TEST_F(PBRWidgetTest, ColorCorrectionRecoloursTheRawLayerAndLetsClicksThrough) {
    UIKnob& knob = place<UIKnob>({0, 0, 40, 40}, level);
    UIColorCorrection& grading = place<UIColorCorrection>({0, 0, 40, 40});
    grading.setLiftGammaGainContrastRGB(
        UIColorCorrection::Matrix{{{0, 1, 0.5F, 0}, {0, 1, 1, 0}, {1, 1, 1, 0}}});
    UIColorCorrection twin(editor->context());
    twin.setLiftGammaGainContrastRGB(0, 1, 0.5F, 0, 0, 1, 1, 0, 1, 1, 1, 0);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_TRUE(std::ranges::equal(twin.table(channel), grading.table(channel)));
    }

    OwnedImage<RGBA8> raw = support::filledImage<RGBA8>(40, 40, {200, 100, 50, 7});
    const Box rect{0, 0, 40, 40};
    grading.renderRaw(raw.toRef(), {&rect, 1});
    EXPECT_EQ(raw(10, 10), (RGBA8{100, 100, 255, 7}));

    EXPECT_TRUE(user.press(20, 20));
    EXPECT_TRUE(knob.isDragged());
}

class ImageKnobTest : public PBRWidgetTest {
protected:
    /// Five random tiles of 100 x 100, whose coverage is whole.
    static KnobImage fiveTiles(uint8_t coverage) {
        OwnedImage<RGBA8> picture = support::randomImage<RGBA8>(500, 100, 3);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) picture(x, y).r = coverage;
        }
        return KnobImage(std::move(picture));
    }

    UIImageKnob& addKnob(const KnobImage& picture) {
        UIImageKnob& knob = place<UIImageKnob>({0, 0, 100, 100}, level, picture);
        knob.trail.visible = false;
        return knob;
    }
};

TEST_F(ImageKnobTest, TheFiveTilesTurnWithTheValue) {
    const KnobImage picture = fiveTiles(255);
    const ImageRef<const RGBA8> tiles = picture.fiveTiles();
    UIImageKnob& knob = addKnob(picture);
    // At 0.5 the knob points up and the tiles are upright. At 5/6 it points right: the tiles turn
    // a quarter clockwise, so that row y of a tile shows in column 99 - y.
    const struct {
        double value;
        int (*column)(int x, int y);
        int (*row)(int x, int y);
    } cases[] = {
        {0.5, [](int x, int) { return x; }, [](int, int y) { return y; }},
        {5.0 / 6, [](int, int y) { return y; }, [](int x, int) { return 99 - x; }},
    };
    for (const auto& [value, column, row] : cases) {
        level.setFromHost(value);
        const Maps maps = drawAlone(knob, {&kWhole, 1});
        for (const auto& [x, y] : {std::pair{1, 1}, {50, 20}, {98, 97}, {30, 70}}) {
            const int u = column(x, y);
            const int v = row(x, y);
            EXPECT_LE(support::distance(maps.diffuse(x, y), tiles(100 + u, v)), 1) << value;
            EXPECT_LE(support::distance(maps.material(x, y), tiles(300 + u, v)), 1) << value;
            const RGBA8 grey = tiles(200 + u, v);
            EXPECT_NEAR(maps.depth(x, y).l, (grey.r + grey.g + grey.b) * 257 / 3.0, 300) << value;
        }
    }
}

TEST_F(ImageKnobTest, PartialCoverageBlendsEachMapByIt) {
    // Even tiles, upright at 0.5, at the picture's own size: every pixel is the same.
    const struct {
        uint8_t coverage;
        RGBA8 diffuse;
        uint8_t emissive;
        RGBA8 colour;  ///< the sampled diffuse, with the emissive amount added to its alpha
    } cases[] = {
        {100, {200, 100, 50, 30}, 0, {200, 100, 50, 30}},
        {255, {200, 100, 50, 30}, 7, {200, 100, 50, 37}},
        {1, {250, 250, 250, 250}, 0, {250, 250, 250, 250}},
        {180, {0, 60, 90, 250}, 10, {0, 60, 90, 255}},
    };
    constexpr RGBA8 kMaterial{20, 200, 120, 255};
    constexpr int kGrey = 90;
    for (const auto& [coverage, diffuse, emissive, colour] : cases) {
        OwnedImage<RGBA8> tiles = support::filledImage<RGBA8>(500, 100, {});
        tiles.toRef().crop({0, 0, 100, 100}).fillAll({coverage, 0, 0, 255});
        tiles.toRef().crop({100, 0, 200, 100}).fillAll(diffuse);
        tiles.toRef().crop({200, 0, 300, 100}).fillAll({kGrey, kGrey, kGrey, 255});
        tiles.toRef().crop({300, 0, 400, 100}).fillAll(kMaterial);
        const KnobImage picture(std::move(tiles));
        // Not in the editor, which outlives the picture.
        const auto knob = mallocNew<UIImageKnob>(editor->context(), level, picture);
        knob->trail.visible = false;
        knob->emissiveIdle = emissive;
        knob->position({0, 0, 100, 100});
        const Maps maps = drawAlone(*knob, {&kWhole, 1});

        // The coverage k = 257 c weighs the colours by trunc(k / 257 + 0.5) = c and the depth by
        // q = k / 65535.
        const float q = static_cast<float>(coverage * 257) * 1.525902e-5F;
        const auto depth = static_cast<uint16_t>((1 - q) * 1000 + q * (kGrey * 257) + 0.5F);
        for (const auto& [x, y] : {std::pair{50, 50}, {2, 3}, {97, 60}}) {
            EXPECT_EQ(maps.diffuse(x, y), blend8(colour, kDiffuseUnder, coverage)) << +coverage;
            EXPECT_EQ(maps.material(x, y), blend8(kMaterial, kMaterialUnder, coverage))
                << +coverage;
            EXPECT_EQ(maps.depth(x, y).l, depth) << +coverage;
        }
    }
}

TEST_F(ImageKnobTest, FiveTilesAreScaledToTheElementTileByTile) {
    // Random tiles of 50 x 50 on a knob of 100 x 100: each is scaled, the coverage and the depth
    // as 16-bit grey (automatic and Magic Kernel Sharp 2021), diffuse and material as four plain
    // bytes (the sharpened Magic Kernel 2013).
    const OwnedImage<RGBA8> random = support::randomImage<RGBA8>(250, 50, 11);
    const KnobImage picture(support::copyOf(random.toRef()));
    UIImageKnob& knob = addKnob(picture);
    const Maps maps = drawAlone(knob, {&kWhole, 1});

    const auto scaled = [](const auto& tile, int layout, int type, int filter) {
        using Pixel = std::remove_cvref_t<decltype(tile(0, 0))>;
        OwnedImage<Pixel> out = support::filledImage<Pixel>(100, 100, {});
        EXPECT_NE(
            resampler_resize(tile.pixels, 50, 50, static_cast<int32_t>(tile.pitch),
                             out.toRef().pixels, 100, 100, static_cast<int32_t>(out.toRef().pitch),
                             static_cast<resampler_pixel_layout>(layout),
                             static_cast<resampler_datatype>(type), RESAMPLER_EDGE_CLAMP,
                             static_cast<resampler_filter>(filter)),
            nullptr);
        return out;
    };
    OwnedImage<L16> coverageTile = support::filledImage<L16>(50, 50, {});
    OwnedImage<L16> depthTile = support::filledImage<L16>(50, 50, {});
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            coverageTile(x, y) = {static_cast<uint16_t>(random(x, y).r * 257)};
            const RGBA8 grey = random(100 + x, y);
            depthTile(x,
                      y) = {static_cast<uint16_t>((grey.r + grey.g + grey.b) * 257.0F / 3 + 0.5F)};
        }
    }
    const OwnedImage<L16> coverage = scaled(coverageTile.toRef(), 1, 3, 0);
    const OwnedImage<L16> depth = scaled(depthTile.toRef(), 1, 3, 13);
    const OwnedImage<RGBA8> diffuse = scaled(random.toRef().crop({50, 0, 100, 50}), 5, 0, 11);
    const OwnedImage<RGBA8> material = scaled(random.toRef().crop({150, 0, 200, 50}), 5, 0, 11);

    // Upright at 0.5, so pixel (x, y) samples the middle of the scaled tiles' pixel (x, y). The
    // sines of a float turn move it by a few millionths: too little to tip the rounding of a byte,
    // but a neighbour's depth, up to 65535 away, may tip that of the depth either way.
    int covered = 0;
    for (int y = 1; y < 99; ++y) {
        for (int x = 1; x < 99; ++x) {
            const int k = coverage(x, y).l;
            if (k == 0) continue;
            ++covered;
            const int alpha = static_cast<int>(static_cast<float>(k) / 257 + 0.5F);
            ASSERT_EQ(maps.diffuse(x, y), blend8(diffuse(x, y), kDiffuseUnder, alpha))
                << x << ", " << y;
            ASSERT_EQ(maps.material(x, y), blend8(material(x, y), kMaterialUnder, alpha))
                << x << ", " << y;
            const float q = static_cast<float>(k) * 1.525902e-5F;
            ASSERT_NEAR(maps.depth(x, y).l,
                        static_cast<uint16_t>((1 - q) * 1000 + q * depth(x, y).l + 0.5F), 1)
                << x << ", " << y;
        }
    }
    EXPECT_GT(covered, 8000);
}

TEST_F(ImageKnobTest, GlowsWhileTheMouseIsAnywhereOverIt) {
    const KnobImage picture = fiveTiles(255);
    UIImageKnob& knob = place<UIImageKnob>({0, 0, 200, 100}, level, picture);
    knob.emissiveHovered = 90;
    const OwnedImage<RGBA8> idle = user.screenshot();
    user.moveTo(5, 50);  // over the element, far off its disc
    user.moveBy(1, 0);
    EXPECT_NE(support::differences(user.screenshot().toRef(), idle.toRef()), "");
    user.moveTo(250, 50);
    EXPECT_EQ(support::differences(user.screenshot().toRef(), idle.toRef()), "");
}

/// The body's glow: the plain knob's under the mouse only over its disc, the image knob's anywhere
/// over the element; while dragged, each glows as dragged wherever the mouse is, and the lit
/// trail's alpha doubles.
TEST_F(ImageKnobTest, EachKnobGlowsAsIdleHoveredOrDragged) {
    OwnedImage<RGBA8> tiles = support::filledImage<RGBA8>(500, 100, {});
    tiles.toRef().crop({20, 20, 80, 80}).fillAll({255, 0, 0, 255});  // clear of the trail
    tiles.toRef().crop({100, 0, 200, 100}).fillAll({200, 100, 50, 20});
    const KnobImage picture(std::move(tiles));
    UIKnob& plain = place<UIKnob>({0, 0, 100, 100}, level);
    plain.body.emissiveIdle = 5;
    plain.body.emissiveHovered = 30;
    plain.body.emissiveDragged = 70;
    UIImageKnob& image = place<UIImageKnob>({0, 100, 100, 200}, level, picture);
    image.emissiveIdle = 5;
    image.emissiveHovered = 30;
    image.emissiveDragged = 70;
    for (UIKnob* knob : {&plain, static_cast<UIKnob*>(&image)}) knob->trail.diffuseLit.a = 100;

    // The emissive amount is the alpha of the body's colour, which covers the centre wholly: the
    // plain knob's own, and the image knob's diffuse tile with the amount added. The trail is lit
    // 45.5 pixels left of the centre.
    enum class Mouse { away, offDisc, onDisc, held, heldOffDisc, released };
    const struct {
        Mouse mouse;
        uint8_t plain;
        uint8_t image;
    } cases[] = {
        {Mouse::away, 5, 5},     {Mouse::offDisc, 5, 30},      {Mouse::onDisc, 30, 30},
        {Mouse::held, 70, 70},   {Mouse::heldOffDisc, 70, 70}, {Mouse::released, 5, 30},
        {Mouse::onDisc, 30, 30}, {Mouse::away, 5, 5},
    };
    for (const int top : {0, 100}) {
        const bool isPlain = top == 0;
        UIKnob& knob = isPlain ? plain : image;
        for (const auto& [mouse, plainGlow, imageGlow] : cases) {
            // (2, 20) lies over the element, off its disc.
            switch (mouse) {
                case Mouse::away: user.moveTo(200, top + 50); break;
                case Mouse::offDisc: user.moveTo(2, top + 20); break;
                case Mouse::onDisc: user.moveTo(50, top + 50); break;
                case Mouse::held: user.press(50, top + 50); break;
                case Mouse::heldOffDisc: user.moveTo(2, top + 20); break;
                case Mouse::released: user.release(); break;
            }
            level.setFromHost(0.5);
            const Maps maps = drawAlone(knob, {&kWhole, 1});
            const RGBA8 expected = isPlain
                                       ? RGBA8{233, 235, 236, plainGlow}
                                       : RGBA8{200, 100, 50, static_cast<uint8_t>(20 + imageGlow)};
            EXPECT_EQ(maps.diffuse(49, top + 49), expected)
                << (isPlain ? "plain " : "image ") << static_cast<int>(mouse);
            const bool held = mouse == Mouse::held || mouse == Mouse::heldOffDisc;
            EXPECT_EQ(maps.diffuse(4, top + 49),
                      (RGBA8{230, 80, 43, held ? uint8_t{200} : uint8_t{100}}))
                << (isPlain ? "plain " : "image ") << static_cast<int>(mouse);
        }
    }
}

TEST_F(ImageKnobTest, NoCoverageLeavesTheMapsAlone) {
    const KnobImage picture = fiveTiles(0);
    UIImageKnob& knob = addKnob(picture);
    const Maps maps = drawAlone(knob, {&kWhole, 1});
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(maps.diffuse(x, y), (RGBA8{10, 20, 30, 40}));
            ASSERT_EQ(maps.depth(x, y), L16{1000});
            ASSERT_EQ(maps.material(x, y), (RGBA8{50, 60, 70, 80}));
        }
    }
}

TEST_F(ImageKnobTest, TheThreeTilesCoverByTheirAlpha) {
    // Premultiplied tiles of 50 x 50, scaled to twice their size: opaque on top, empty below.
    OwnedImage<RGBA16> tiles = support::filledImage<RGBA16>(150, 50, {});
    tiles.toRef().crop({0, 0, 50, 25}).fillAll({200 * 257, 100 * 257, 50 * 257, 65535});
    tiles.toRef().crop({50, 0, 100, 25}).fillAll({0, 40000, 0, 65535});
    tiles.toRef().crop({100, 0, 150, 25}).fillAll({10 * 257, 250 * 257, 90 * 257, 65535});
    const KnobImage picture(std::move(tiles));
    UIImageKnob& knob = addKnob(picture);
    knob.emissiveIdle = 70;
    knob.imageScale = 0.5F;
    const Maps maps = drawAlone(knob, {&kWhole, 1});
    EXPECT_EQ(maps.diffuse(50, 20), (RGBA8{200, 100, 50, 70}));
    EXPECT_EQ(maps.depth(50, 20), L16{40000});
    EXPECT_EQ(maps.material(50, 20), (RGBA8{10, 250, 90, 0}));
    EXPECT_EQ(maps.diffuse(50, 80), (RGBA8{10, 20, 30, 40}));
    EXPECT_EQ(maps.depth(50, 80), L16{1000});
    EXPECT_EQ(maps.material(50, 80), (RGBA8{50, 60, 70, 80}));
}

}  // namespace
}  // namespace ravok
