#include <gtest/gtest.h>

#include <cmath>

#include "ravok/cpu/fp_control.h"
#include "ravok/window/window_systems.h"
#include "support/macos/cocoa_host.h"
#include "support/macos/darwin.h"
#include "support/recording_listener.h"

namespace ravok {
namespace {

namespace mac = support::mac;
using support::RecordingListener;
using Lines = RecordingListener::Lines;

constexpr int kWidth = 200;
constexpr int kHeight = 300;

class CocoaWindowTest : public testing::Test {
protected:
    void SetUp() override {
        support::darwin().kernelRelease = "21.6.0";
        open();
    }

    void TearDown() override {
        window.reset();
        EXPECT_EQ(host.retainedObjectCount(), 0U);
        EXPECT_EQ(mac::desktop.cursorHideCount, 0);
        EXPECT_EQ(mac::desktop.cursorStack, Lines{});
    }

    void open() {
        window.reset();
        window = createCocoaWindow(host.parentView(), listener, kWidth, kHeight);
        EXPECT_EQ(listener.takeLines(), Lines{"resized 200,300"});
    }

    /// True when the view shows the gradient: in `shade` inside `area`, in shade 0 elsewhere.
    bool shows(const Box& area = {}, uint8_t shade = 0) const {
        return RecordingListener::isPicture(host.screenshot().toRef(), area, shade);
    }

    void moveWith(MouseCursor cursor, const char* selector = "mouseMoved:") {
        listener.cursor = cursor;
        host.send(selector);
    }

    support::CocoaHost host;
    RecordingListener listener;
    Owned<IWindow> window;
};

TEST_F(CocoaWindowTest, EmbedsAViewThatTakesTheInput) {
    mac::View& view = host.view();
    EXPECT_EQ(window->systemHandle(), &view);
    EXPECT_EQ(view.frame, (mac::Rect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(view.window->firstResponder, &view);
    EXPECT_TRUE(view.window->acceptsMouseMovedEvents);
    EXPECT_TRUE(mac::send<bool>(&view, "acceptsFirstMouse:", nullptr));
    EXPECT_FALSE(mac::send<bool>(&view, "isOpaque"));
    EXPECT_FALSE(window->terminated());
    EXPECT_DEATH(window->waitEventAndDispatch(), "no event loop");
}

TEST_F(CocoaWindowTest, EveryWindowHasAClassOfItsOwn) {
    const mac::Class& first = *host.view().isa;
    EXPECT_EQ(first.superclass->name, "NSView");
    EXPECT_TRUE(first.name.starts_with("RavokCustomView_"));
    EXPECT_EQ(first.name.size(), 52U);
    EXPECT_EQ(first.methods.size(), 24U);
    EXPECT_EQ(first.methods.at("drawRect:").types, "v@:{_NSRect={_NSPoint=dd}{_NSSize=dd}}");
    EXPECT_EQ(first.methods.at("isOpaque").types, "B@:");
    EXPECT_EQ(first.methods.at("acceptsFirstMouse:").types, "B@:@");

    const size_t frameworksOpened = support::darwin().openedFrameworks.size();
    RecordingListener second;
    const Owned<IWindow> secondWindow = createCocoaWindow(host.parentView(), second, 50, 60);
    EXPECT_NE(host.view().isa->name, first.name);
    EXPECT_EQ(support::darwin().openedFrameworks.size(), frameworksOpened);

    host.send("mouseExited:");
    EXPECT_EQ(second.takeLines(), (Lines{"resized 50,60", "exit"}));
    EXPECT_EQ(listener.takeLines(), Lines{});
}

TEST_F(CocoaWindowTest, NeedsNeitherAParentNorASize) {
    RecordingListener second;
    EXPECT_NE(createCocoaWindow(nullptr, second, 0, 0)->systemHandle(), nullptr);

    const Owned<IWindow> empty = createCocoaWindow(host.parentView(), second, 0, 0);
    host.draw({0, 0, 10, 10});
    EXPECT_FALSE(mac::desktop.lastImageRect);
    EXPECT_EQ(second.takeLines(), Lines{});
}

TEST_F(CocoaWindowTest, DrawsWhatIsDirtyAndNothingElse) {
    listener.paint({0, 0, kWidth, kHeight}, 9);
    host.updateViews();  // A draw ahead of the first tick computes the areas itself.
    EXPECT_TRUE(shows({0, 0, kWidth, kHeight}, 9));
    listener.paint({0, 0, kWidth, kHeight}, 0);
    host.turnRunLoop();

    host.fireTimers();
    EXPECT_TRUE(host.view().invalidRects.empty());

    const Box area{10, 20, 110, 70};
    listener.paint(area, 200);
    host.fireTimers();
    EXPECT_EQ(host.view().invalidRects, (std::vector<mac::Rect>{{10, 230, 100, 50}}));
    host.updateViews();
    EXPECT_TRUE(shows(area, 200));
}

TEST_F(CocoaWindowTest, TruncatesAndClipsTheRectangleToDraw) {
    host.turnRunLoop();
    const std::pair<mac::Rect, std::optional<mac::Rect>> cases[] = {
        {{10.7, 20.2, 30.9, 40.5}, mac::Rect{10, 20, 30, 40}},
        {{150, -10, 100, 30}, mac::Rect{150, 0, 50, 20}},
        {{-5, 290, 20, 30}, mac::Rect{0, 290, 15, 10}},
        {{200, 0, 10, 10}, std::nullopt},
        {{10, 10, 0.9, 10}, std::nullopt}};
    for (const auto& [asked, drawn] : cases) {
        mac::desktop.lastImageRect.reset();
        host.draw(asked);
        EXPECT_EQ(mac::desktop.lastImageRect, drawn) << asked.x << "," << asked.y;
        EXPECT_TRUE(shows());
    }
}

TEST_F(CocoaWindowTest, TicksTellTrueTimeAcrossTheClocksWrap) {
    mac::desktop.secondsSince2001 = 4294967.25;  // 46 ms short of 2^32 ms
    open();
    EXPECT_EQ(window->getTimeMs(), 4294967250U);
    EXPECT_EQ(mac::desktop.timers.at(0)->interval, 1.0 / 60.0);

    host.fireTimers(0.125);
    EXPECT_DOUBLE_EQ(listener.lastDt, 0.125);
    EXPECT_DOUBLE_EQ(listener.lastTime, 0.125);
    host.fireTimers(0.25);
    EXPECT_DOUBLE_EQ(listener.lastDt, 0.25);
    EXPECT_DOUBLE_EQ(listener.lastTime, 0.375);
}

TEST_F(CocoaWindowTest, ANewSizeArrivesWithTheNextLayout) {
    EXPECT_TRUE(window->requestResize(kWidth, kHeight, false));
    host.turnRunLoop();
    EXPECT_TRUE(window->requestResize(240, 100, false));
    EXPECT_EQ(listener.takeLines(), Lines{});

    host.view().inheritedCalls.clear();
    host.updateViews();
    EXPECT_EQ(listener.takeLines(), Lines{"resized 240,100"});
    EXPECT_EQ(host.view().inheritedCalls, (Lines{"layout", "updateTrackingAreas", "viewWillDraw"}));
    EXPECT_TRUE(shows());

    ASSERT_EQ(host.view().trackingAreas.size(), 1U);
    const mac::TrackingArea& area = *host.view().trackingAreas[0];
    EXPECT_EQ(area.rect, (mac::Rect{0, 0, 240, 100}));
    EXPECT_EQ(area.options, 0x81U);
    EXPECT_EQ(area.owner, &host.view());
}

TEST_F(CocoaWindowTest, OnlyMacOS11GetsALayer) {
    for (const char* release : {"19.6.0", "21.1.0", "24.0.0", "20.6.0"}) {
        EXPECT_EQ(host.view().layer, nullptr);
        support::darwin().kernelRelease = release;
        open();
        host.turnRunLoop();
    }
    ASSERT_NE(host.view().layer, nullptr);
    EXPECT_EQ(host.view().layer->contentsFormat, u"RGBA8");
}

TEST_F(CocoaWindowTest, ReportsButtons) {
    const mac::Point at{100.9, 50.2};
    mac::desktop.pressedMouseButtons = 0b11001;
    host.send("mouseDown:", {.location = at, .modifierFlags = 1 << 18 | 1 << 20});
    mac::desktop.pressedMouseButtons = 0b110;
    host.send("rightMouseDown:", {.location = at, .modifierFlags = 1 << 17, .clickCount = 2});
    mac::desktop.pressedMouseButtons = 0;
    host.send("otherMouseDown:", {.location = at, .buttonNumber = 2, .clickCount = 3});
    host.send("otherMouseDown:", {.location = at, .buttonNumber = 3});
    host.send("otherMouseUp:", {.location = at, .buttonNumber = 3});
    host.send("otherMouseUp:", {.location = at, .buttonNumber = 2});
    host.send("rightMouseUp:", {.location = at, .modifierFlags = 1 << 19});
    host.send("mouseUp:", {.location = {-10.5, 400}});
    EXPECT_EQ(listener.takeLines(), (Lines{"click 98,247 left +left +ctrl",
                                           "click 98,247 right double +right +middle +shift",
                                           "click 98,247 middle double", "release 98,247 middle",
                                           "release 98,247 right +alt", "release -12,-103 left"}));
}

TEST_F(CocoaWindowTest, MovesStartFromRestAfterEachPress) {
    host.send("mouseMoved:", {host.pointOver(10, 20)});
    host.send("rightMouseDragged:", {host.pointOver(13, 18)});
    host.send("mouseDown:", {host.pointOver(13, 18)});
    host.send("mouseDragged:", {host.pointOver(20, 30)});
    host.send("otherMouseDragged:", {host.pointOver(19, 35)});
    EXPECT_EQ(listener.takeLines(),
              (Lines{"move 10,20 by 0,0", "move 13,18 by 3,-2", "click 13,18 left",
                     "move 20,30 by 0,0", "move 19,35 by -1,5"}));
}

TEST_F(CocoaWindowTest, TheWheelGivesDirectionsOnly) {
    for (const auto& [x, y] : {std::pair{0.3, -12.5}, {0.0, 0.0}, {NAN, 0.0}, {-2.0, NAN}}) {
        host.send("scrollWheel:", {.location = host.pointOver(5, 6), .deltaX = x, .deltaY = y});
    }
    EXPECT_EQ(listener.takeLines(), (Lines{"wheel 5,6 by 1,-1", "wheel 5,6 by -1,0"}));
}

TEST_F(CocoaWindowTest, KeysGoByCodeAndThenByCharacter) {
    const std::tuple<uint16_t, const char16_t*, int> cases[] = {
        {36, u"x", 68}, {51, u"x", 67}, {53, u"x", 69},    {117, u"x", 70}, {123, u"x", 3},
        {124, u"x", 4}, {125, u"x", 2}, {126, u"x", 1},    {82, u"x", 5},   {89, u"x", 12},
        {91, u"x", 13}, {92, u"x", 14}, {90, u"b", 16},    {0, u"A", 41},   {0, u"7z", 12},
        {49, u" ", 71}, {0, u"", 71},   {0, u"\u0161", 71}};
    for (const auto& [code, characters, key] : cases) {
        host.send("keyDown:", {.keyCode = code, .characters = characters});
        EXPECT_EQ(listener.takeLines(), Lines{"down " + std::to_string(key)}) << code;
    }
    EXPECT_EQ(host.view().inheritedCalls, Lines{});

    listener.handlesKeys = false;
    host.send("keyDown:", {.keyCode = 36});
    host.send("keyUp:", {.keyCode = 36});
    EXPECT_EQ(listener.takeLines(), (Lines{"down 68", "up 68"}));
    EXPECT_EQ(host.view().inheritedCalls, Lines{"keyDown:"});
}

TEST_F(CocoaWindowTest, KeepsOneShapeOnTheCursorStack) {
    moveWith(MouseCursor::standard);
    EXPECT_EQ(mac::desktop.cursorStack, Lines{});

    const std::pair<MouseCursor, const char*> shapes[] = {
        {MouseCursor::pointingHand, "pointingHandCursor"},
        {MouseCursor::crosshair, "crosshairCursor"},
        {MouseCursor::openHand, "openHandCursor"},
        {MouseCursor::resizeVertical, "resizeUpDownCursor"},
        {MouseCursor::resizeHorizontal, "resizeLeftRightCursor"},
        {MouseCursor::resizeDiagonal, "crosshairCursor"},
        {MouseCursor::standard, "arrowCursor"}};
    for (const auto& [cursor, shape] : shapes) {
        moveWith(cursor);
        EXPECT_EQ(mac::desktop.cursorStack, Lines{shape});
    }

    mac::desktop.cursorStack = {"the host's"};
    moveWith(MouseCursor::standard, "mouseEntered:");
    EXPECT_EQ(mac::desktop.cursorStack, Lines{"arrowCursor"});
}

TEST_F(CocoaWindowTest, EveryHideGetsItsUnhide) {
    moveWith(MouseCursor::invisible);
    moveWith(MouseCursor::invisible);
    moveWith(MouseCursor::invisible, "mouseEntered:");
    EXPECT_EQ(mac::desktop.cursorHideCount, 1);
    moveWith(MouseCursor::pointingHand, "mouseEntered:");
    EXPECT_EQ(mac::desktop.cursorHideCount, 0);

    moveWith(MouseCursor::invisible);
    window.reset();
    EXPECT_EQ(mac::desktop.cursorHideCount, 0);
}

TEST_F(CocoaWindowTest, AViewThatOutlivesItsWindowIgnoresEveryMessage) {
    host.turnRunLoop();
    mac::View* view = &host.view();
    mac::retain(view);
    window.reset();
    EXPECT_TRUE(host.parentView()->subviews.empty());
    EXPECT_TRUE(mac::desktop.timers.empty());

    const int callsBefore = listener.ticks + listener.draws;
    for (const auto& [selector, method] : view->isa->methods) {
        if (selector == "drawRect:") {
            mac::send(view, "drawRect:", view->bounds());
        } else {
            mac::send(view, selector.c_str(), nullptr);
        }
    }
    EXPECT_EQ(listener.ticks + listener.draws, callsBefore);
    EXPECT_EQ(listener.takeLines(), Lines{});
    mac::release(view);
}

TEST_F(CocoaWindowTest, CallsTheListenerInOurFloatingPointMode) {
    struct ModeListener : RecordingListener {
        void onAnimate(double, double) override { mode = getControlStatus(); }
        uint32_t mode = 0;
    } modeListener;
    const Owned<IWindow> second = createCocoaWindow(nullptr, modeListener, 10, 10);

    constexpr uint32_t kFields = mxcsr::kRoundingMode | mxcsr::kFlushToZero;
    const FloatingPointGuard restoreAfterwards;
    setControlStatus(mxcsr::kExceptionMasks | mxcsr::kRoundUp);
    host.fireTimers();
    EXPECT_EQ(modeListener.mode & kFields, mxcsr::kFlushToZero);
    EXPECT_EQ(getControlStatus() & kFields, mxcsr::kRoundUp);
}

}  // namespace
}  // namespace ravok
