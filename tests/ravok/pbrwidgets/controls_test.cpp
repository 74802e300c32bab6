// How the knobs, the slider and the switch turn the mouse into edits of real parameters.

#include <cmath>
#include <set>
#include <utility>

#include "ravok/pbrwidgets/imageknob.h"
#include "ravok/pbrwidgets/onoffswitch.h"
#include "ravok/pbrwidgets/paramhint.h"
#include "ravok/pbrwidgets/slider.h"
#include "widget_test.h"

namespace ravok {
namespace {

class KnobTest : public PBRWidgetTest {
protected:
    UIKnob& knob = place<UIKnob>({0, 0, 40, 40}, level);
};

TEST_F(KnobTest, OnlyItsCentredCircleTakesClicks) {
    UIKnob& wide = place<UIKnob>({100, 0, 220, 40}, level);
    EXPECT_FALSE(user.press(105, 20));
    EXPECT_FALSE(user.press(215, 38));
    EXPECT_TRUE(user.press(160, 20));
    user.release();
    EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 0}, {Edit::end, 0}}));
    EXPECT_FALSE(wide.isDragged());
}

TEST_F(KnobTest, FourHeightsCoverTheRangeAndShiftOrCtrlTenTimesMore) {
    const struct {
        MouseState modifiers;
        int pixels;
    } cases[] = {{{}, 160}, {{.shiftPressed = true}, 1600}, {{.ctrlPressed = true}, 1600}};
    for (const auto& [modifiers, pixels] : cases) {
        level.setFromHost(1);
        user.modifiers = modifiers;
        user.press(20, 20);
        user.moveBy(0, pixels / 2);
        EXPECT_NEAR(level.value(), 0.5, 1e-5);
        user.moveBy(0, pixels / 2 - 1);
        EXPECT_GT(level.value(), 0);
        user.moveBy(0, 2);
        EXPECT_EQ(level.value(), 0);
        user.release();
    }
}

TEST_F(KnobTest, ADoubleClickResetsAndTheDragGoesOnFromTheDefault) {
    level.setFromHost(0.9);
    user.pressAgain(20, 20);
    user.moveBy(0, -8);
    user.release();
    EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 0},
                                  {Edit::automate, 0, 0.5F},
                                  {Edit::end, 0},
                                  {Edit::begin, 0},
                                  {Edit::automate, 0, 0.55F},
                                  {Edit::end, 0}}));
}

TEST_F(KnobTest, AnEndHoldsUntilTheMouseIsBackWhereItWasReached) {
    user.press(20, 20);
    user.moveBy(0, 80);  // 0.5 down to 0 at y = 100
    EXPECT_EQ(level.value(), 0);
    user.moveBy(0, 50);
    user.moveBy(0, -49);
    EXPECT_EQ(level.value(), 0);
    user.moveBy(0, -5);
    EXPECT_NEAR(level.value(), 0.025, 1e-6);
    user.release();
}

TEST_F(KnobTest, AltLeadsToTheDefault) {
    level.setFromHost(0.2);
    user.press(20, 20);
    user.modifiers.altPressed = true;
    user.moveBy(0, 3);
    EXPECT_EQ(level.value(), 0.5);
}

/// Snaps to tenths, as a subclass that wants steps would.
class SteppedKnob : public UIKnob {
public:
    using UIKnob::UIKnob;

protected:
    double roundParamValue(double value, MouseState) override {
        return std::round(value * 10) / 10;
    }
};

TEST_F(KnobTest, SmallMovementsAddUpToAStepOfARoundingSubclass) {
    place<SteppedKnob>({50, 0, 90, 40}, level);
    user.press(70, 20);
    for (int i = 0; i < 7; ++i) user.moveBy(0, -1);  // 7 x 0.00625 rounds back to 0.5
    EXPECT_EQ(level.value(), 0.5);
    user.moveBy(0, -1);
    EXPECT_NEAR(level.value(), 0.6, 1e-9);
}

/// The knob's body and the slider's handle move only while they are held, not under the mouse, and
/// ask for a redraw at each step of the way: each frame takes the animation e^(-rate / 60) of the
/// way that is left, and it moves while its step is above 0.001. Entering and leaving redraw too.
TEST_F(KnobTest, SinksInWhileDraggedAndComesBack) {
    UISlider& slider = place<UISlider>({200, 0, 220, 100}, steps);
    const auto movingFrames = [](float rate) {
        const double keep = std::exp(-rate * support::EditorDriver::kFrameSeconds);
        int moving = 0;
        for (double left = 1; left * (1 - keep) > 0.001; left *= keep) ++moving;
        return moving;
    };
    const struct {
        int x, y;
        float rate;
    } widgets[] = {{20, 20, knob.animationRate}, {210, 50, slider.animationRate}};
    for (const auto& widget : widgets) {
        const int x = widget.x;
        const int y = widget.y;
        const auto expectMovingFrames = [&](int count, const char* what) {
            for (int i = 0; i < count; ++i) EXPECT_FALSE(user.frame().empty()) << x << what << i;
            EXPECT_TRUE(user.frame().empty()) << x << what << ": it has settled";
        };
        user.moveTo(x, y);
        expectMovingFrames(1, ": entering");
        user.press(x, y);
        expectMovingFrames(movingFrames(widget.rate), ": pressed");
        user.release();
        expectMovingFrames(movingFrames(widget.rate), ": released");
        user.moveTo(300, 150);
        expectMovingFrames(1, ": leaving");
    }
}

class SliderTest : public PBRWidgetTest {
protected:
    UISlider& slider = place<UISlider>({200, 0, 220, 100}, steps);
};

TEST_F(SliderTest, ASlowDragStillStepsThroughEveryInteger) {
    user.press(210, 50);
    std::set<int> reached;
    for (int i = 0; i < 60; ++i) {
        user.moveBy(0, -1);
        reached.insert(steps.value());
    }
    user.release();
    EXPECT_EQ(reached, (std::set<int>{5, 6, 7, 8, 9, 10}));

    // The remainder belongs to one drag.
    steps.setFromHost(0.5);
    user.press(210, 50);
    user.moveBy(0, -4);
    EXPECT_EQ(steps.value(), 5);
    user.release();
    user.press(210, 50);
    user.moveBy(0, -4);
    EXPECT_EQ(steps.value(), 5);
}

TEST_F(SliderTest, AltJumpsToTheDefaultInOneGesture) {
    steps.setFromHost(0.9);
    takeEdits();
    user.press(210, 50);
    user.modifiers.altPressed = true;
    user.moveBy(0, 1);
    user.release();
    EXPECT_EQ(steps.value(), 5);
    EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 1}, {Edit::automate, 1, 0.5F}, {Edit::end, 1}}));
}

TEST_F(SliderTest, TheNextDragAfterAnEndMovesAtOnce) {
    user.press(210, 50);
    user.moveBy(0, -200);
    EXPECT_EQ(steps.value(), 10);
    user.release();
    user.press(210, 50);
    user.moveBy(0, 8);
    EXPECT_EQ(steps.value(), 9);
}

TEST(OnOffSwitch, PressesAlternateWithinTheRange) {
    const struct {
        int index;
        double start;
        std::vector<double> afterPresses;
    } cases[] = {
        {2, 0, {1, 0, 1}},  // a boolean
        {3, 2, {0, 1, 0}},  // 0..3
        {4, 3, {2, 2, 2}},  // 2..5: off is out of range, and 1 is not on's value
    };
    for (const auto& [index, start, afterPresses] : cases) {
        auto client =
            support::TestClient::with(mallocNew<BoolParameter>(0, "Unused", "", false),
                                      mallocNew<BoolParameter>(1, "Unused", "", false),
                                      mallocNew<BoolParameter>(2, "Mode", "", false),
                                      mallocNew<IntegerParameter>(3, "Choice", "", 0, 3, 2),
                                      mallocNew<IntegerParameter>(4, "Shift", "", 2, 5, 3));
        Parameter& param = client->param<Parameter>(index);
        auto editor = GUIGraphics::create<support::BlankEditor>(GUISize{40, 40}, flagPBR);
        const SwitchableParameter bound =
            index == 2 ? SwitchableParameter(client->param<BoolParameter>(index))
                       : SwitchableParameter(client->param<IntegerParameter>(index));
        editor->emplaceChild<UIOnOffSwitch>(bound).position({0, 0, 40, 40});
        support::EditorDriver user(*editor, *client);
        param.setFromHost(param.toNormalized(start));
        for (const double expected : afterPresses) {
            EXPECT_TRUE(user.click(20, 20));
            EXPECT_EQ(param.getPlain(), expected) << param.name();
        }
        EXPECT_EQ(client->host.takeEdits().size(), 3 * afterPresses.size());
    }
}

class SwitchTest : public PBRWidgetTest {
protected:
    UIOnOffSwitch& button = place<UIOnOffSwitch>({0, 0, 40, 40}, choice);
};

TEST_F(SwitchTest, AltSetsTheDefaultAndTheGestureLastsUntilTheRelease) {
    choice.setFromHost(0);
    user.modifiers.altPressed = true;
    user.press(20, 20);
    EXPECT_EQ(choice.value(), 2);
    EXPECT_FALSE(user.press(20, 20, MouseButton::right)) << "a second button while held";
    user.release();
    EXPECT_EQ(takeEdits(),
              (Edits{{Edit::begin, 3}, {Edit::automate, 3, 2.0F / 3}, {Edit::end, 3}}));
}

TEST_F(SwitchTest, ItsAnimationFollowsTheHostAndSettles) {
    for (int i = 0; i < 60; ++i) user.frame();
    choice.setFromHost(0);
    // Each frame takes the animation e^(-10 / 60) of the way that is left, and asks for a redraw
    // while its step is above 0.001.
    const double keep = std::exp(-10 * support::EditorDriver::kFrameSeconds);
    int moving = 0;
    for (double left = 1; left * (1 - keep) > 0.001; left *= keep) ++moving;
    for (int i = 0; i < moving; ++i) EXPECT_FALSE(user.frame().empty()) << i;
    EXPECT_TRUE(user.frame().empty());
}

/// Every widget that is bound to a parameter hears its changes while it lives, and nothing after.
TEST_F(PBRWidgetTest, ADestroyedWidgetLeavesNoListenerBehind) {
    const KnobImage picture(support::filledImage<RGBA8>(50, 10, {255, 255, 255, 255}));
    const auto afterChange = [&](Parameter& param, const auto& make) {
        auto widget = make();
        widget->position({0, 0, 30, 30});
        user.draw();
        param.beginParamEdit();
        param.setFromGUINormalized(param.getNormalized() > 0.5 ? 0 : 1);
        param.endParamEdit();
        widget->animate(support::EditorDriver::kFrameSeconds, 0);
        EXPECT_FALSE(user.draw().empty()) << param.name();
        widget.reset();
        param.beginParamEdit();
        param.setFromGUINormalized(0.5);
        param.endParamEdit();
        param.setFromHost(0.25);
    };
    UIContext& context = editor->context();
    afterChange(level, [&] { return mallocNew<UIKnob>(context, level); });
    afterChange(level, [&] { return mallocNew<UIImageKnob>(context, level, picture); });
    afterChange(steps, [&] { return mallocNew<UISlider>(context, steps); });
    afterChange(mode, [&] { return mallocNew<UIOnOffSwitch>(context, mode); });
    afterChange(cutoff, [&] { return mallocNew<UIParamHint>(context, cutoff, font); });
}

}  // namespace
}  // namespace ravok
