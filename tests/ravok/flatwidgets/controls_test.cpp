// How the knob, the slider and the switch turn the mouse into edits.

#include "support/allocation_counter.h"
#include "widget_test.h"

namespace ravok {
namespace {

using support::Edit;
using Edits = std::vector<Edit>;
using Orientation = UIFilmstripSlider::Orientation;

class ControlsTest : public WidgetTest {
protected:
    UIFilmstripKnob& addKnob(DraggableParameter param, const Box& box = {0, 0, 40, 40}) {
        return place<UIFilmstripKnob>(box, param, picture.toRef(), 1);
    }
    UIImageSwitch& addSwitch() {
        return place<UIImageSwitch>({100, 100, 140, 140}, mode, picture.toRef(), picture.toRef());
    }
    Edits takeEdits() { return client->host.takeEdits(); }

    OwnedImage<RGBA8> picture = support::randomImage<RGBA8>(40, 40, 1);
};

enum class Kind { knob, verticalSlider, horizontalSlider };

/// A control on `level` that is 40 pixels long, with the point (20, 20) on it.
class DragTest : public ControlsTest, public testing::WithParamInterface<Kind> {
protected:
    UIFilmstripControl& addControl() {
        if (GetParam() == Kind::knob) return addKnob(level);
        const Box box = isHorizontal() ? Box{0, 10, 40, 30} : Box{10, 0, 30, 40};
        return place<UIFilmstripSlider>(
            box, level, picture.toRef(), 1,
            isHorizontal() ? Orientation::horizontal : Orientation::vertical);
    }
    static bool isHorizontal() { return GetParam() == Kind::horizontalSlider; }

    /// Moves the mouse towards higher values, and a little across. Returns the value.
    double raise(int pixels) {
        isHorizontal() ? user.moveBy(pixels, 3) : user.moveBy(3, -pixels);
        return level.value();
    }

    UIFilmstripControl& control = addControl();
};

TEST_P(DragTest, ItsWholeLengthIsAQuarterOfTheRangeInOneGesture) {
    user.press(20, 20);
    raise(40);
    raise(0);
    raise(-80);
    user.release();
    EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 0},
                                  {Edit::automate, 0, 0.75F},
                                  {Edit::automate, 0, 0.25F},
                                  {Edit::end, 0}}));
}

TEST_P(DragTest, CtrlAndShiftSlowItDownAndAltLeadsToTheDefault) {
    user.press(20, 20);
    user.modifiers = {.ctrlPressed = true};
    EXPECT_NEAR(raise(40), 0.525, 1e-6);
    user.modifiers = {.shiftPressed = true};
    EXPECT_NEAR(raise(40), 0.55, 1e-6);
    user.modifiers = {.altPressed = true};
    EXPECT_EQ(raise(40), 0.5);
}

TEST_P(DragTest, AnEndHoldsUntilTheMouseIsBackOrTheDragIsOver) {
    for (const auto& [direction, end] : {std::pair{1, 1.0}, {-1, 0.0}}) {
        level.setFromHost(0.5);
        user.press(20, 20);
        EXPECT_EQ(raise(100 * direction), end);
        EXPECT_EQ(raise(50 * direction), end);
        EXPECT_EQ(raise(-49 * direction), end);
        EXPECT_NEAR(raise(-4 * direction), end - 0.025 * direction, 1e-6);
        user.release();

        // An end that is reached before the point of the next press must not hold that drag.
        user.press(20 + (isHorizontal() ? -15 * direction : 0),
                   20 + (isHorizontal() ? 0 : 15 * direction));
        EXPECT_EQ(raise(5 * direction), end);
        user.release();
        user.press(20, 20);
        EXPECT_NEAR(raise(-4 * direction), end - 0.025 * direction, 1e-6);
        user.release();
    }
}

TEST_P(DragTest, AnEndReachedExactlyHoldsTooAndLetsGoAtThePointWhereItWasReached) {
    // 80 pixels from the middle are exactly half the range.
    for (const auto& [direction, end] : {std::pair{1, 1.0}, {-1, 0.0}}) {
        level.setFromHost(0.5);
        user.press(20, 20);
        EXPECT_EQ(raise(80 * direction), end);
        EXPECT_EQ(raise(10 * direction), end);
        EXPECT_EQ(raise(-5 * direction), end);
        EXPECT_NEAR(raise(-5 * direction), end - 0.03125 * direction, 1e-6);
        user.release();
    }
}

TEST_P(DragTest, ADoubleClickOrAnAltClickResetsEvenWhenDisabled) {
    control.disable();
    for (const bool withAlt : {false, true}) {
        level.setFromHost(0.9);
        user.modifiers.altPressed = withAlt;
        withAlt ? user.press(20, 20, MouseButton::right) : user.pressAgain(20, 20);
        user.modifiers = {};
        raise(10);
        user.release();
        EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 0},
                                      {Edit::automate, 0, 0.5F},
                                      {Edit::end, 0},
                                      {Edit::begin, 0},
                                      {Edit::end, 0}}));
    }
}

TEST_P(DragTest, ClosingInMidDragGivesTheParameterBackToTheHost) {
    user.press(20, 20);
    level.setFromHost(0.125);
    EXPECT_EQ(level.value(), 0.5);
    editor->closeUI();
    level.setFromHost(0.125);
    EXPECT_EQ(level.value(), 0.125);
    EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 0}, {Edit::end, 0}}));
}

INSTANTIATE_TEST_SUITE_P(, DragTest,
                         testing::Values(Kind::knob, Kind::verticalSlider, Kind::horizontalSlider));

TEST_F(ControlsTest, OnlyAKnobsCircleTakesClicks) {
    addKnob(level, {0, 0, 21, 10});  // the centre is (9.5, 4.5) and the radius 5
    EXPECT_TRUE(user.click(5, 4) && user.click(14, 4) && user.click(9, 0) && user.click(6, 1));
    EXPECT_FALSE(user.click(4, 4) || user.click(15, 4) || user.click(5, 1));

    place<UIFilmstripSlider>({0, 0, 21, 10}, level, picture.toRef(), 1, Orientation::vertical);
    EXPECT_TRUE(user.click(0, 0));
}

TEST_F(ControlsTest, ASlowDragOfAKnobAddsUpToWholeSteps) {
    addKnob(steps);
    user.press(20, 20);
    std::vector<int> values;
    for (int pixel = 1; pixel <= 70; ++pixel) {
        user.moveBy(0, 1);
        if (pixel % 35 == 0) values.push_back(steps.value());
    }
    EXPECT_EQ(values, (std::vector{1, 0}));
}

TEST_F(ControlsTest, ASwitchTogglesAtThePressAndEndsItsGestureAtTheRelease) {
    addSwitch();
    user.press(100, 100);
    EXPECT_FALSE(user.press(100, 100, MouseButton::right));
    EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 2}, {Edit::automate, 2, 1}}));
    user.release();
    EXPECT_EQ(takeEdits(), (Edits{{Edit::end, 2}}));

    const Edits switchedOff{{Edit::begin, 2}, {Edit::automate, 2, 0}, {Edit::end, 2}};
    user.pressAgain(100, 100);
    user.release();
    EXPECT_EQ(takeEdits(), switchedOff);
    user.modifiers.altPressed = true;
    user.press(100, 100);
    editor->closeUI();
    EXPECT_EQ(takeEdits(), switchedOff);
}

TEST_F(ControlsTest, ParametersHearOfHovering) {
    struct Hovering : IParameterListener {
        void onParameterChanged(Parameter&) override {}
        void onBeginParameterHover(Parameter& param) override { log += "+" + nameOf(param); }
        void onEndParameterHover(Parameter& param) override { log += "-" + nameOf(param); }
        static std::string nameOf(const Parameter& param) { return std::string(param.name()); }
        std::string log;
    } hovering;
    const ScopedListener onLevel(level, hovering);
    const ScopedListener onMode(mode, hovering);
    addKnob(level);
    addSwitch();
    for (const int xy : {20, 21, 120, 180}) user.moveTo(xy, xy);
    EXPECT_EQ(hovering.log, "+Level-Level+Mode-Mode");
}

TEST_F(ControlsTest, AutomationMarksAWidgetWithoutAllocatingForAsLongAsItLives) {
    const UIFilmstripKnob& knob = addKnob(level);
    auto orphan =
        mallocNew<UIImageSwitch>(editor->context(), mode, picture.toRef(), picture.toRef());
    orphan->position({100, 100, 140, 140});
    user.draw();

    const support::AllocationCounter allocations;
    level.setFromHost(1);
    EXPECT_EQ(user.draw(), knob.position());
    mode.setFromHost(1);
    EXPECT_EQ(user.draw(), orphan->position());
    EXPECT_EQ(allocations.onAllThreads(), 0U);

    orphan.reset();
    mode.setFromHost(0);
    EXPECT_TRUE(user.draw().empty());
}

}  // namespace
}  // namespace ravok
