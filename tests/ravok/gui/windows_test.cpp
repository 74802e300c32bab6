// Editors in real windows, on an X server of the test's own.

#include <cstdlib>
#include <thread>

#include "ravok/gui/drag_control.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/x_server.h"
#include "test_elements.h"

namespace ravok {
namespace {

using support::Edit;
using support::waitUntil;
using support::XWindow;

/// Dragging it resizes the window, so that the event thread talks to the host.
class Handle : public UIDragControl<> {
public:
    Handle(UIContext& context, FloatParameter& param) : UIDragControl(context, flagRaw, param) {}

    Click onMouseClick(int, int, MouseButton, bool, MouseState) override {
        return Click::beginDrag;
    }
    void onMouseDrag(int, int, int, int, MouseState) override {
        context().requestUIResize({120, 80});
    }
};

class MeterEditor : public BlankEditor {
public:
    explicit MeterEditor(FloatParameter& param)
        : BlankEditor(SizeConstraints::discreteScales({60, 40}, {1, 2})),
          meter(emplaceChild<Patch>(flagRaw | flagPBR, Box{}, kRed)) {
        emplaceChild<Handle>(param).position({0, 0, 20, 20});
    }

    void reflow() override { meter.position({width() / 2, 0, width(), height()}); }

    Patch& meter;
};

struct Instance {
    XWindow open(XWindow parent) {
        return editor->openUI(parent, nullptr, *client, GraphicsBackend::x11);
    }

    Owned<support::TestClient> client =
        support::TestClient::with(mallocNew<LinearFloatParameter>(0, "Level", "", 0, 1, 0));
    FloatParameter& param = client->param<FloatParameter>(0);
    Owned<MeterEditor> editor = GUIGraphics::create<MeterEditor>(param);
};

class WindowsTest : public testing::Test {
protected:
    /// Waits until the window has this size, and shows the ground beside a meter in `color`.
    bool shows(XWindow window, GUISize size, RGBA8 color) {
        auto expected = support::filledImage(size.width, size.height, color);
        expected.toRef().crop({0, 0, size.width / 2, size.height}).fillAll({40, 80, 120, 255});
        return waitUntil([&] {
            return host.placeOf(window) == boundsOf(size) &&
                   support::differences(host.screenshot(window).toRef(), expected.toRef()).empty();
        });
    }

    support::XServer server;
    support::XHost host;
    std::array<XWindow, 2> parents{host.createWindow({0, 0, 200, 200}),
                                   host.createWindow({300, 0, 500, 200})};
};

TEST_F(WindowsTest, TwoEditorsOpenResizeAndCloseWhileAudioMarksThem) {
    std::thread([] {}).join();  // the thread sanitizer starts its own thread now
    std::array<Instance, 2> instances;
    std::atomic<bool> stop = false;
    std::thread audio([&] {
        for (int i = 0; !stop; ++i) {
            instances[i % 2].editor->meter.setDirtyWhole();
            instances[i % 2].param.setFromHost(i % 100 / 100.0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const size_t threads = support::threadCount();
    const size_t descriptors = support::descriptorCount();

    for (int round = 0; round < 4 && !HasFailure(); ++round) {
        const GUISize size = round % 2 == 0 ? GUISize{120, 80} : GUISize{60, 40};
        const RGBA8 color{static_cast<uint8_t>(round), 200, 0, 255};
        const std::array windows{instances[0].open(parents[0]), instances[1].open(parents[1])};
        for (Instance& instance : instances) {
            EXPECT_TRUE(instance.editor->nativeWindowResize(size));
            instance.editor->meter.color = color;
        }
        for (const XWindow window : windows) EXPECT_TRUE(shows(window, size, color));
        instances[round % 2].editor->closeUI();
        instances[1 - round % 2].editor->closeUI();
    }

    EXPECT_TRUE(waitUntil([&] { return support::threadCount() <= threads; }));
    EXPECT_EQ(support::descriptorCount(), descriptors);
    EXPECT_TRUE(waitUntil([&] { return host.otherConnectionCount() == 0; }));
    for (const XWindow parent : parents) EXPECT_TRUE(host.childrenOf(parent).empty());
    stop = true;
    audio.join();
}

TEST_F(WindowsTest, ADragReachesTheHostAndEndsWithTheEditor) {
    Instance instance;
    const XWindow window = instance.open(parents[0]);
    ASSERT_TRUE(shows(window, {60, 40}, kRed));
    host.movePointer(window, 10, 10);
    host.press();
    host.movePointer(window, 11, 10);
    EXPECT_TRUE(shows(window, {120, 80}, kRed));
    EXPECT_EQ(instance.client->host.takeResizeRequests().at(0), (GUISize{120, 80}));

    instance.editor.reset();
    EXPECT_EQ(instance.client->host.takeEdits(),
              (std::vector<Edit>{{Edit::begin, 0}, {Edit::end, 0}}));
}

TEST_F(WindowsTest, OpensOneWindowAtMostAndNoneWithoutADisplay) {
    Instance instance;
    const std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_EQ(instance.open(parents[0]), nullptr);
    setenv("DISPLAY", display.c_str(), 1);

    EXPECT_NE(instance.open(parents[0]), nullptr);
    const XWindow window = instance.open(parents[1]);
    EXPECT_TRUE(shows(window, {60, 40}, kRed));
    EXPECT_TRUE(host.childrenOf(parents[0]).empty());
    EXPECT_EQ(host.childrenOf(parents[1]), std::vector{window});
}

}  // namespace
}  // namespace ravok
