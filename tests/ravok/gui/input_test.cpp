#include "test_elements.h"

namespace ravok {
namespace {

class InputTest : public OpenEditorTest {
protected:
    /// A press without the move that leads to it.
    bool pressAt(int x, int y) {
        return user.listener().onMouseClick(x, y, MouseButton::left, false, {});
    }
    bool wheelAt(int x, int y) { return user.listener().onMouseWheel(x, y, 0, 1, {}); }

    Probe& addDraggable(std::string_view name, const Box& box) {
        Probe& probe = addProbe(*editor, name, box);
        probe.answer = Click::beginDrag;
        return probe;
    }
};

TEST_F(InputTest, TheMouseTravelsFromFrontToBack) {
    Probe& parent = addProbe(*editor, "parent", {10, 10, 50, 50});
    parent.zOrder(5);
    addProbe(parent, "behind", {0, 0, 90, 90}).zOrder(4);
    addProbe(parent, "top", {0, 0, 30, 30}).zOrder(INT32_MAX);
    addProbe(parent, "bottom", {0, 0, 30, 30}).zOrder(INT32_MIN);
    addProbe(parent, "early", {0, 0, 30, 30}).zOrder(5);
    Probe& late = addProbe(parent, "late", {15, 15, 30, 30});
    late.zOrder(5);

    EXPECT_FALSE(wheelAt(20, 21));
    EXPECT_EQ(takeLog(), (Lines{"top wheel 20,21", "late wheel 5,6", "early wheel 20,21",
                                "parent wheel 10,11", "behind wheel 20,21", "bottom wheel 20,21"}));
    late.takesWheel = true;
    EXPECT_TRUE(wheelAt(20, 21));
    EXPECT_EQ(takeLog(), (Lines{"top wheel 20,21", "late wheel 5,6"}));

    user.moveTo(20, 21);
    user.moveTo(60, 60);
    EXPECT_EQ(takeLog(), (Lines{"top enter", "top move 20,21", "top exit", "behind enter",
                                "behind move 60,60"}));

    // A parent that declines a click still shields what is behind it.
    parent.answer = Click::notTaken;
    EXPECT_FALSE(pressAt(40, 40));
    EXPECT_TRUE(pressAt(60, 60));
    EXPECT_EQ(takeLog(), (Lines{"parent click 30,30", "behind click 60,60"}));
}

TEST_F(InputTest, TheAnswerToAClickDecidesTheFocus) {
    Probe& a = addProbe(*editor, "a", {0, 0, 10, 10});
    a.answer = Click::takenWithFocus;
    addProbe(*editor, "b", {10, 0, 20, 10}).answer = Click::takenWithFocus;
    addProbe(*editor, "c", {20, 0, 30, 10}).answer = Click::takenKeepFocus;

    for (const int x : {0, 0, 20, 10, 90, 90}) pressAt(x, 0);
    EXPECT_EQ(takeLog(), (Lines{"a click 0,0", "a focus", "a click 0,0", "c click 0,0",
                                "b click 0,0", "a blur", "b focus", "b blur"}));
    EXPECT_EQ(context.focused(), nullptr);

    // Asked directly, the context tells only of a change.
    context.looseFocus();
    context.setFocused(&a);
    context.setFocused(&a);
    context.setFocused(nullptr);
    context.looseFocus();
    EXPECT_EQ(takeLog(), (Lines{"a focus", "a blur"}));
}

TEST_F(InputTest, KeysGoToTheFocusAndThenThroughTheTreeInOrder) {
    Probe& a = addProbe(*editor, "a", {});
    addProbe(a, "child", {});
    Probe& b = addProbe(*editor, "b", {});
    b.zOrder(9);
    context.setFocused(&b);
    takeLog();

    EXPECT_FALSE(user.type(Key::a));
    EXPECT_EQ(takeLog(), (Lines{"b down", "a down", "child down", "b down", "b up", "a up",
                                "child up", "b up"}));
    a.takesKeys = true;
    EXPECT_TRUE(user.type(Key::a));
    EXPECT_EQ(takeLog(), (Lines{"b down", "a down", "b up", "a up"}));
    b.takesKeys = true;
    EXPECT_TRUE(user.type(Key::a));
    EXPECT_EQ(takeLog(), (Lines{"b down", "b up"}));
}

TEST_F(InputTest, ADragKeepsTheMouseUntilTheRelease) {
    Probe& a = addDraggable("a", {10, 10, 20, 20});
    addDraggable("b", {50, 50, 60, 60}).setCursorWhenMouseOver(MouseCursor::pointingHand);
    a.setCursorWhenDragged(MouseCursor::invisible);

    user.press(11, 12);
    EXPECT_EQ(takeLog(), (Lines{"a enter", "a move 1,2", "a click 1,2", "a grab", "a focus"}));

    user.wheel(55, 55, 1);
    user.listener().onMouseExitedWindow();
    EXPECT_EQ(takeLog(), (Lines{"a drag 45,45", "a wheel 45,45", "b wheel 5,5"}));
    EXPECT_EQ(user.listener().getMouseCursor(), MouseCursor::invisible);

    user.release();
    EXPECT_EQ(takeLog(), (Lines{"a drop", "a exit", "b enter", "b move 5,5"}));
    EXPECT_EQ(user.listener().getMouseCursor(), MouseCursor::pointingHand);

    user.listener().onMouseExitedWindow();
    EXPECT_EQ(takeLog(), Lines{"b exit"});
    EXPECT_EQ(user.listener().getMouseCursor(), MouseCursor::standard);
}

TEST_F(InputTest, EveryDragEndsExactlyOnce) {
    addDraggable("a", {0, 0, 10, 10});
    addDraggable("b", {10, 0, 20, 10});
    const auto whileDraggingA = [&](const auto& event) {
        user.press(0, 0);
        takeLog();
        event();
        return takeLog();
    };

    EXPECT_EQ(whileDraggingA([&] { pressAt(10, 0); }),
              (Lines{"b click 0,0", "a drop", "a exit", "b enter", "b grab", "a blur", "b focus"}));
    EXPECT_EQ(whileDraggingA([&] { user.listener().onMouseRelease(-9, 0, {}, {}); }),
              (Lines{"a drop", "a exit"}));
    EXPECT_EQ(whileDraggingA([&] {
                  user.listener().onMouseCaptureCancelled();
                  user.release();
              }),
              Lines{"a drop"});
    EXPECT_EQ(whileDraggingA([&] {
                  editor->closeUI();
                  editor->closeUI();
              }),
              Lines{"a drop"});
}

TEST_F(InputTest, CoordinatesFollowTheCentredGui) {
    addDraggable("a", {10, 10, 20, 20});
    user.resize({110, 141});
    user.press(16, 32);
    user.wheel(17, 33, 1);
    user.release();
    EXPECT_EQ(takeLog(),
              (Lines{"a enter", "a move 1,2", "a click 1,2", "a grab", "a focus", "a drag 2,3",
                     "a wheel 2,3", "a wheel 2,3", "a drop", "a move 2,3"}));
}

}  // namespace
}  // namespace ravok
