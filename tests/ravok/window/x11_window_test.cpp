#include <X11/cursorfont.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ravok/window/window.h"
#include "ravok/window/window_systems.h"
#include "support/process.h"
#include "support/recording_listener.h"
#include "support/stall_alarm.h"
#include "support/wait.h"
#include "support/x_server.h"

namespace ravok {
namespace {

using namespace std::chrono_literals;
using support::RecordingListener;
using support::waitUntil;
using support::XButton;
using support::XWindow;
using Lines = RecordingListener::Lines;

constexpr int kWidth = 120;
constexpr int kHeight = 80;

/// Closing a lost display would wait for ever on a lock of Xlib's.
[[maybe_unused]] const bool stallsFail = support::failEveryTestThatStalls(std::chrono::seconds(30));

Owned<IWindow> openIn(XWindow parent, RecordingListener& listener) {
    return createWindow(WindowUsage::embeddedInHost, parent, listener, kWidth, kHeight);
}

bool letTicksPass(const RecordingListener& listener, int count) {
    const int last = listener.ticks + count;
    return waitUntil([&] { return listener.ticks >= last; });
}

class X11WindowTest : public testing::Test {
protected:
    void SetUp() override {
        window = openIn(parent, listener);
        ASSERT_TRUE(window);
        ASSERT_EQ(listener.takeLines(), Lines{"resized 120,80"});
        child = window->systemHandle();
    }

    /// Waits until `shown` shows the gradient: in `shade` inside `area`, in shade 0 elsewhere.
    bool shows(XWindow shown, const Box& area = {}, uint8_t shade = 0) {
        return waitUntil([&] {
            return RecordingListener::isPicture(host.screenshot(shown).toRef(), area, shade);
        });
    }

    void enterAt(int x, int y) {
        host.movePointer(child, x, y);
        ASSERT_EQ(listener.takeLines(1).size(), 1U);
    }

    support::XServer server;
    support::XHost host;
    XWindow parent = host.createWindow(Box::rectangle(30, 40, 300, 200));
    RecordingListener listener;
    Owned<IWindow> window;
    XWindow child = nullptr;
};

TEST_F(X11WindowTest, ShowsTheBufferAndFollowsDirtyAreas) {
    EXPECT_EQ(host.childrenOf(parent), std::vector{child});
    EXPECT_EQ(host.placeOf(child), (Box{0, 0, kWidth, kHeight}));
    EXPECT_TRUE(shows(child));

    const Box area{10, 20, 50, 70};
    listener.paint(area, 200);
    EXPECT_TRUE(shows(child, area, 200));

    host.coverAndUncover(parent);
    EXPECT_TRUE(shows(child, area, 200));
}

TEST_F(X11WindowTest, PutsEachExposedRectangleOnScreenInOneTransfer) {
    ASSERT_TRUE(shows(child));
    ASSERT_TRUE(letTicksPass(listener, 2));
    support::XImageTransfers transfers;
    const int draws = listener.draws;

    // One expose from the timer for what is dirty, and one from the server for the whole window.
    const Box area{10, 20, 50, 70};
    listener.paint(area, 200);
    ASSERT_TRUE(shows(child, area, 200));
    host.coverAndUncover(parent);
    std::vector<support::XImageTransfers::Transfer> seen;
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& transfer : transfers.take()) seen.push_back(transfer);
        return seen.size() >= 2;
    }));
    ASSERT_TRUE(letTicksPass(listener, 2));
    for (const auto& transfer : transfers.take()) seen.push_back(transfer);

    EXPECT_EQ(seen, (std::vector<support::XImageTransfers::Transfer>{
                        {child, area}, {child, {0, 0, kWidth, kHeight}}}));
    EXPECT_EQ(listener.draws, draws + 2);
}

TEST_F(X11WindowTest, TicksButDrawsNothingWhileIdle) {
    ASSERT_TRUE(letTicksPass(listener, 2));
    enterAt(5, 5);  // Events come in order, so the first exposes have been handled now.
    const int draws = listener.draws;
    const double timeBefore = listener.lastTime;

    ASSERT_TRUE(letTicksPass(listener, 6));
    EXPECT_EQ(listener.draws, draws);
    EXPECT_GE(listener.lastDt, 0.016);
    EXPECT_GE(listener.lastTime - timeBefore, 5 * 0.016);
    EXPECT_LT(listener.lastTime, 300.0);
}

TEST_F(X11WindowTest, ReportsNewSizesButNotMoves) {
    host.placeWindow(child, Box::rectangle(7, 9, kWidth, kHeight));
    EXPECT_FALSE(window->requestResize(0, 50, false));
    EXPECT_FALSE(window->requestResize(50, 65536 + 50, false));
    EXPECT_TRUE(window->requestResize(200, 150, false));

    EXPECT_EQ(listener.takeLines(1), Lines{"resized 200,150"});
    EXPECT_EQ(host.placeOf(child), Box::rectangle(7, 9, 200, 150));
    EXPECT_TRUE(shows(child));
}

TEST_F(X11WindowTest, MovesStartFromRestAfterEachEntry) {
    host.movePointer(child, 10, 20);
    host.movePointer(child, 13, 18);
    host.movePointer(parent, 250, 150);
    host.movePointer(child, 100, 70);
    EXPECT_EQ(listener.takeLines(4),
              (Lines{"move 10,20 by 0,0", "move 13,18 by 3,-2", "exit", "move 100,70 by 0,0"}));
}

TEST_F(X11WindowTest, ADragGoesOnOutsideTheWindow) {
    enterAt(10, 20);
    host.press();
    host.movePointer(child, 10, -15);
    host.release();
    EXPECT_EQ(listener.takeLines(5),
              (Lines{"click 10,20 left", "exit", "move 10,-15 by 0,-35 +left",
                     "release 10,-15 left +left", "exit"}));
}

TEST_F(X11WindowTest, TellsButtonsApartAndIgnoresTheExtraOnes) {
    enterAt(10, 20);
    for (const XButton button :
         {XButton::wheelLeft, XButton::wheelRight, XButton::back, XButton::wheelUp,
          XButton::wheelDown, XButton::left, XButton::middle, XButton::right}) {
        host.click(button);
    }
    EXPECT_EQ(listener.takeLines(8), (Lines{"wheel 10,20 by 0,1", "wheel 10,20 by 0,-1",
                                            "click 10,20 left", "release 10,20 left +left",
                                            "click 10,20 middle", "release 10,20 middle +middle",
                                            "click 10,20 right", "release 10,20 right +right"}));
}

TEST_F(X11WindowTest, QuickClicksInOnePlaceAreADoubleClick) {
    enterAt(10, 20);
    // A loaded machine may need several tries to click twice within half a second.
    EXPECT_TRUE(waitUntil([&] {
        host.click();
        return listener.takeLines(2).at(0) == "click 10,20 left double";
    }));
    host.movePointer(child, 15, 20);
    host.click();
    EXPECT_EQ(listener.takeLines(3).at(1), "click 15,20 left");
}

TEST_F(X11WindowTest, ReportsKeysAndModifiers) {
    enterAt(10, 20);
    host.typeKey("b");
    host.typeKey("Return");
    host.pressKey("Shift_L");
    host.typeKey("b");
    EXPECT_EQ(listener.takeLines(7),
              (Lines{"down 16", "up 16", "down 68", "up 68", "down 71", "down 42", "up 42"}));

    host.releaseKey("Shift_L");
    for (const auto& [key, name] :
         {std::pair{"Control_L", "ctrl"}, {"Shift_L", "shift"}, {"Alt_L", "alt"}}) {
        host.pressKey(key);
        host.click(XButton::wheelUp);
        EXPECT_EQ(listener.takeLines(3).at(2), std::string("wheel 10,20 by 0,1 +") + name);
        host.releaseKey(key);
    }
}

TEST_F(X11WindowTest, ShowsTheListenersCursor) {
    const std::pair<MouseCursor, unsigned> shapes[] = {
        {MouseCursor::pointingHand, XC_hand2},
        {MouseCursor::crosshair, XC_crosshair},
        {MouseCursor::openHand, XC_hand1},
        {MouseCursor::resizeVertical, XC_sb_v_double_arrow},
        {MouseCursor::resizeHorizontal, XC_sb_h_double_arrow},
        {MouseCursor::resizeDiagonal, XC_bottom_right_corner},
        {MouseCursor::standard, XC_arrow}};
    const XWindow sample = host.createWindow(Box::rectangle(500, 0, 50, 50));
    for (const auto& [cursor, shape] : shapes) {
        host.setCursor(sample, shape);
        host.movePointer(sample, 5, 5);
        const std::vector<unsigned long> expected = host.cursorPicture();

        listener.cursor = cursor;
        host.movePointer(child, 5, 5);
        EXPECT_TRUE(waitUntil([&] { return host.cursorPicture() == expected; })) << shape;
    }

    listener.cursor = MouseCursor::invisible;
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<unsigned long> picture = host.cursorPicture();
        return std::all_of(picture.begin(), picture.end(), [](auto argb) { return argb == 0; });
    }));
}

// The process keeps Xlib's default error handlers, so any error that got through would end it.

TEST_F(X11WindowTest, OutlivesItsParent) {
    EXPECT_FALSE(window->terminated());
    listener.paint({0, 0, kWidth, kHeight}, 1);
    host.destroyWindow(parent);
    ASSERT_TRUE(waitUntil([&] { return window->terminated(); }));

    listener.cursor = MouseCursor::crosshair;
    window->requestResize(50, 50, false);
    EXPECT_TRUE(letTicksPass(listener, 2));
    window.reset();
    EXPECT_TRUE(waitUntil([&] { return host.otherConnectionCount() == 0; }));
}

TEST_F(X11WindowTest, OutlivesItsConnection) {
    ASSERT_TRUE(letTicksPass(listener, 2));
    enterAt(5, 5);
    ASSERT_TRUE(letTicksPass(listener, 2));
    host.disconnectOwnerOf(child);
    ASSERT_TRUE(waitUntil([&] { return window->terminated(); }));

    listener.cursor = MouseCursor::crosshair;
    listener.paint({0, 0, 10, 10}, 3);
    bool resized = false;
    for (int i = 0; i < 5000; ++i) resized |= window->requestResize(50, 50, false);
    EXPECT_FALSE(resized);
    EXPECT_TRUE(letTicksPass(listener, 2));

    // A window opened meanwhile gets a connection of its own, which the old one does not touch.
    RecordingListener second;
    const Owned<IWindow> secondWindow = openIn(parent, second);
    ASSERT_TRUE(secondWindow);
    EXPECT_TRUE(shows(secondWindow->systemHandle()));
    EXPECT_TRUE(window->terminated());
    window.reset();
    EXPECT_FALSE(secondWindow->terminated());
    EXPECT_EQ(host.otherConnectionCount(), 1U);
    EXPECT_EQ(second.takeLines(), Lines{"resized 120,80"});
}

TEST_F(X11WindowTest, AStaleParentIsAFailedOpenThatDisturbsNoOtherWindow) {
    const XWindow stale = host.createWindow({0, 0, 10, 10});
    host.destroyWindow(stale);
    const size_t resources = host.otherResourceCount();

    RecordingListener unheard;
    EXPECT_FALSE(openIn(stale, unheard));
    EXPECT_EQ(unheard.takeLines(), Lines{});
    EXPECT_EQ(host.otherResourceCount(), resources);
    EXPECT_TRUE(shows(child));
}

TEST_F(X11WindowTest, TheHostsOwnErrorsStillReachItsHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    host.destroyWindow(parent);
    EXPECT_DEATH(host.destroyWindow(parent), "BadWindow");
}

TEST_F(X11WindowTest, ASecondWindowComesAndGoesAndLeavesNothingBehind) {
    const XWindow secondParent = host.createWindow(Box::rectangle(400, 40, 300, 200));
    listener.cursor = MouseCursor::crosshair;  // Xlib keeps the cursor font from its first use on.
    ASSERT_TRUE(letTicksPass(listener, 2));
    const size_t resources = host.otherResourceCount();
    const size_t threads = support::threadCount();
    const size_t descriptors = support::descriptorCount();

    for (uint8_t round = 1; round <= 8; ++round) {
        RecordingListener second;
        second.cursor = MouseCursor::openHand;
        const Owned<IWindow> secondWindow = openIn(secondParent, second);
        ASSERT_TRUE(secondWindow);
        EXPECT_EQ(host.otherConnectionCount(), 1U);
        listener.paint({0, 0, 30, 30}, round);
        host.movePointer(secondParent, round, 3);
        EXPECT_TRUE(shows(secondWindow->systemHandle()));
        EXPECT_TRUE(shows(child, {0, 0, 30, 30}, round));
        EXPECT_EQ(second.takeLines(2).at(1), "move " + std::to_string(round) + ",3 by 0,0");
    }
    EXPECT_EQ(listener.takeLines(), Lines{});
    EXPECT_EQ(host.otherResourceCount(), resources);
    EXPECT_EQ(support::descriptorCount(), descriptors);
    EXPECT_TRUE(waitUntil([&] { return support::threadCount() == threads; }));
}

using Clock = std::chrono::steady_clock;

/// What a window's threads tell of their pauses and when, and, in the event thread's own order, the
/// presses and releases that reach it. A press is held until `releaseSent`, so that the release
/// waits behind it.
class PausesAndPresses : public RecordingListener, public X11PauseProbe {
public:
    void timerPause(std::chrono::nanoseconds length) override {
        const std::scoped_lock lock(mutex_);
        timerPauses_.push_back(length);
        timerTimes_.push_back(Clock::now());
    }
    void pollPause(std::chrono::microseconds length) override {
        add("pause " + std::to_string(length.count()) + " us");
    }
    bool onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                      MouseState state) override {
        add("press");
        while (!releaseSent) std::this_thread::sleep_for(1ms);
        return RecordingListener::onMouseClick(x, y, button, isDoubleClick, state);
    }
    bool onMouseRelease(int x, int y, MouseButton button, MouseState state) override {
        add("release");
        return RecordingListener::onMouseRelease(x, y, button, state);
    }

    std::vector<std::chrono::nanoseconds> timerPauses() {
        const std::scoped_lock lock(mutex_);
        return timerPauses_;
    }
    /// The told pauses that the timer thread ended sooner than it said.
    int shortTimerPauses() {
        const std::scoped_lock lock(mutex_);
        int count = 0;
        for (size_t i = 0; i + 1 < timerTimes_.size(); ++i) {
            count += timerTimes_[i + 1] - timerTimes_[i] < timerPauses_[i];
        }
        return count;
    }
    /// The same for the event thread's pauses from line `first` on.
    int shortPollPauses(size_t first) {
        const std::scoped_lock lock(mutex_);
        int count = 0;
        for (size_t i = first; i + 1 < eventThread_.size(); ++i) {
            long microseconds = 0;
            if (std::sscanf(eventThread_[i].c_str(), "pause %ld us", &microseconds) != 1) continue;
            count += eventTimes_[i + 1] - eventTimes_[i] < std::chrono::microseconds(microseconds);
        }
        return count;
    }
    Lines eventThread() {
        const std::scoped_lock lock(mutex_);
        return eventThread_;
    }
    /// Once the event thread's pauses have stopped growing.
    bool isIdle() {
        const Lines told = eventThread();
        return told.size() >= 2 && told.back().starts_with("pause") &&
               told.back() == told[told.size() - 2];
    }

    std::atomic<bool> releaseSent = false;

private:
    void add(std::string line) {
        const std::scoped_lock lock(mutex_);
        eventThread_.push_back(std::move(line));
        eventTimes_.push_back(Clock::now());
    }

    std::mutex mutex_;
    std::vector<std::chrono::nanoseconds> timerPauses_;
    std::vector<Clock::time_point> timerTimes_;
    Lines eventThread_;
    std::vector<Clock::time_point> eventTimes_;
};

class X11WindowPacing : public testing::Test {
protected:
    void SetUp() override {
        window = createX11Window(parent, told, kWidth, kHeight, &told);
        ASSERT_TRUE(window);
    }

    support::XServer server;
    support::XHost host;
    XWindow parent = host.createWindow(Box::rectangle(30, 40, 300, 200));
    PausesAndPresses told;
    Owned<IWindow> window;
};

TEST_F(X11WindowPacing, TheTimerPausesASixtiethOfASecondAfterEachTick) {
    ASSERT_TRUE(letTicksPass(told, 5));
    const std::vector<std::chrono::nanoseconds> pauses = told.timerPauses();
    ASSERT_GE(pauses.size(), 4U);
    for (const std::chrono::nanoseconds pause : pauses) EXPECT_EQ(pause, 16'666'666ns);
    // Only stopping the window wakes the timer early, so each pause lasts at least as told.
    EXPECT_EQ(told.shortTimerPauses(), 0);
}

TEST_F(X11WindowPacing, EmptyPollsBackOffToATenthOfASecondAndAnEventEndsThat) {
    host.movePointer(window->systemHandle(), 10, 20);
    ASSERT_TRUE(waitUntil([&] { return told.isIdle(); }));

    host.press();
    ASSERT_TRUE(waitUntil([&] { return told.eventThread().back() == "press"; }));
    host.release();
    std::this_thread::sleep_for(50ms);  // for the release to reach the window's connection
    told.releaseSent = true;
    ASSERT_TRUE(waitUntil([&] { return told.isIdle(); }));

    // Twice the last pause and 1 ms more, at most 100 ms; no pause between two waiting events.
    const Lines all = told.eventThread();
    const Lines fromPress(std::find(all.begin(), all.end(), "press"), all.end());
    EXPECT_EQ(fromPress, (Lines{"press", "release", "pause 1000 us", "pause 3000 us",
                                "pause 7000 us", "pause 15000 us", "pause 31000 us",
                                "pause 63000 us", "pause 100000 us", "pause 100000 us"}));
    EXPECT_EQ(std::count(all.begin(), all.end(), "press"), 1);
}

// The lost connection's socket stays readable, and must not cut the pauses short.
TEST_F(X11WindowPacing, ALostWindowsEventThreadPausesAsLongAsItSays) {
    host.disconnectOwnerOf(window->systemHandle());
    ASSERT_TRUE(waitUntil([&] { return window->terminated(); }));
    const size_t lost = told.eventThread().size();
    ASSERT_TRUE(waitUntil([&] { return told.isIdle() && told.eventThread().size() >= lost + 2; }));
    // From the last pause on: an event that came with the loss may have woken an earlier one.
    const size_t settled = told.eventThread().size() - 1;
    ASSERT_TRUE(waitUntil([&] { return told.eventThread().size() > settled + 2; }));
    EXPECT_EQ(told.shortPollPauses(settled), 0);
}

TEST(X11Display, ItsLossLeavesEveryOtherConnectionToTheHostsHandling) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            support::XServer server;
            support::XHost host;
            RecordingListener listener;
            const Owned<IWindow> window = openIn(nullptr, listener);
            server.stop();
            if (waitUntil([&] { return window->terminated(); })) {
                std::fprintf(stderr, "the window outlived the server\n");
            }
            host.childrenOf(nullptr);  // Xlib's default handling ends the process for the host
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "the window outlived the server\n.*X connection to .* broken");
}

TEST(X11Display, ThreadsMayRaceToOpenAndCloseIt) {
    const support::XServer server;
    const size_t descriptors = support::descriptorCount();
    const auto openAndClose = [] {
        for (int round = 0; round < 15; ++round) {
            RecordingListener listener;
            EXPECT_TRUE(openIn(nullptr, listener));
        }
    };
    std::thread other(openAndClose);
    openAndClose();
    other.join();
    EXPECT_EQ(support::descriptorCount(), descriptors);
}

TEST(X11Display, WithoutOneOpeningFailsAndALaterAttemptWorks) {
    unsetenv("DISPLAY");
    RecordingListener listener;
    EXPECT_FALSE(openIn(nullptr, listener));

    const support::XServer server;
    EXPECT_TRUE(openIn(nullptr, listener));
}

}  // namespace
}  // namespace ravok
