// The filter's editor in a Cocoa view, on the stand-in for the Mac's frameworks. What it shows is
// held against the same editor drawn in the X11 window's byte order.

#include <gtest/gtest.h>

#include <algorithm>

#include "editor_instance.h"
#include "plugin/gui/layout.h"
#include "plugin/parameters/parameter_index.h"
#include "support/editor_driver.h"
#include "support/images.h"

namespace plugin {
namespace {

namespace mac = support::mac;
using ravok::GUISize;
using ravok::OwnedImage;
using ravok::RGBA8;
using support::Edit;

/// The centre of the output gain knob, which the notice panel leaves uncovered.
constexpr int kKnobX = (layout::kOutputGainKnob.minX + layout::kOutputGainKnob.maxX) / 2;
constexpr int kKnobY = (layout::kOutputGainKnob.minY + layout::kOutputGainKnob.maxY) / 2;

class CocoaEditor : public testing::Test {
protected:
    CocoaEditor() {
        mac_.openIn(host_);
        x11_.format = ravok::WindowPixelFormat::BGRA8;
    }

    /// One frame on both; then what the Mac shows, and what X11 shows in the same byte order.
    std::string differencesFromX11() {
        host_.turnRunLoop();
        x11_.frame();
        OwnedImage<RGBA8> expected = support::copyOf(x11_.picture());
        for (int y = 0; y < expected.height(); ++y) {
            for (RGBA8& pixel : expected.scanline(y)) std::swap(pixel.r, pixel.b);
        }
        return support::differences(host_.screenshot().toRef(), expected.toRef());
    }

    /// Sends a mouse event over the editor's pixel (x, y), with the left button down or up.
    void mouse(const char* selector, int x, int y) {
        mac::desktop.pressedMouseButtons = std::string_view(selector) == "mouseUp:" ? 0 : 1;
        host_.send(selector, {.location = host_.pointOver(x, y)});
    }

    support::CocoaHost host_;
    EditorInstance mac_;
    EditorInstance reference_;
    support::EditorDriver x11_{reference_.editor(), *reference_.client};
};

TEST_F(CocoaEditor, ShowsWhatX11ShowsBeforeAndAfterAResize) {
    EXPECT_EQ(host_.view().frame, (mac::Rect{0, 0, layout::kWidth, layout::kHeight}));
    EXPECT_EQ(differencesFromX11(), "");
    const OwnedImage<RGBA8> picture = host_.screenshot();
    EXPECT_NE(picture(10, 10), picture(kKnobX, kKnobY)) << "the background alone";

    const GUISize larger = mac_.editor().getNearestValidSize({949, 861});
    ASSERT_NE(larger, (GUISize{layout::kWidth, layout::kHeight}));
    EXPECT_TRUE(mac_.editor().nativeWindowResize(larger));
    EXPECT_TRUE(reference_.editor().nativeWindowResize(larger));
    EXPECT_EQ(differencesFromX11(), "");
    EXPECT_EQ(host_.view().frame, (mac::Rect{0, 0, 1.0 * larger.width, 1.0 * larger.height}));
    EXPECT_EQ(host_.view().trackingAreas.at(0)->rect, host_.view().bounds());
}

TEST_F(CocoaEditor, TurnsADragIntoOneGestureAndShowsIt) {
    differencesFromX11();
    const double before = mac_.client->param(kOutputGain).getNormalized();

    // AppKit's first drag after a press moves nothing, so the mouse sets off from the press.
    mouse("mouseDown:", kKnobX, kKnobY);
    mouse("mouseDragged:", kKnobX, kKnobY);
    mouse("mouseDragged:", kKnobX, kKnobY - 30);
    mouse("mouseUp:", kKnobX, kKnobY - 30);
    x11_.press(kKnobX, kKnobY);
    x11_.moveTo(kKnobX, kKnobY - 30);
    x11_.release();

    const std::vector<Edit> edits = mac_.host.takeEdits();
    ASSERT_GE(edits.size(), 3U);
    EXPECT_EQ(edits.front(), (Edit{Edit::begin, kOutputGain}));
    EXPECT_EQ(edits.back(), (Edit{Edit::end, kOutputGain}));
    for (size_t i = 1; i + 1 < edits.size(); ++i) {
        EXPECT_EQ(std::tuple(edits[i].kind, edits[i].index),
                  std::tuple(Edit::automate, +kOutputGain));
    }
    EXPECT_GT(mac_.client->param(kOutputGain).getNormalized(), before);
    EXPECT_EQ(mac_.client->param(kOutputGain).getNormalized(),
              reference_.client->param(kOutputGain).getNormalized());
    EXPECT_EQ(differencesFromX11(), "");
}

TEST_F(CocoaEditor, ClosesInTheMiddleOfADragAndLeavesNothingBehind) {
    host_.turnRunLoop();
    mac::View* view = &host_.view();
    mac::retain(view);  // as a host might, beyond the editor's life
    mouse("mouseDown:", kKnobX, kKnobY);
    mouse("mouseDragged:", kKnobX, kKnobY);
    mouse("mouseDragged:", kKnobX, kKnobY - 10);
    mac_.host.takeEdits();

    mac_.editor().closeUI();
    EXPECT_EQ(mac_.host.takeEdits(), (std::vector<Edit>{{Edit::end, kOutputGain}}));
    EXPECT_TRUE(host_.parentView()->subviews.empty());
    EXPECT_TRUE(mac::desktop.timers.empty());
    EXPECT_EQ(mac::desktop.cursorHideCount, 0);
    EXPECT_EQ(mac::desktop.cursorStack, std::vector<std::string>{});

    // Whatever still reaches the view finds no editor behind it.
    mac::desktop.lastImageRect.reset();
    mac::send(view, "onTimer:", nullptr);
    mac::send(view, "layout");
    mac::send(view, "mouseDragged:", nullptr);
    mac::desktop.viewBeingDrawn = view;
    mac::send(view, "drawRect:", view->bounds());
    mac::desktop.viewBeingDrawn = nullptr;
    EXPECT_FALSE(mac::desktop.lastImageRect);
    EXPECT_EQ(mac_.host.takeEdits(), std::vector<Edit>{});
    mac::release(view);
    EXPECT_EQ(host_.retainedObjectCount(), 0U);
}

}  // namespace
}  // namespace plugin
