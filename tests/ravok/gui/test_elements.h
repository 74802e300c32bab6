#pragma once

// Small elements for the tests of this folder.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "ravok/gui/buffered_element.h"
#include "support/editor_driver.h"
#include "support/images.h"
#include "support/test_client.h"

namespace ravok {

using support::BlankEditor;
using support::EditorDriver;
using Lines = std::vector<std::string>;

inline constexpr RGBA8 kBlack{0, 0, 0, 255};
inline constexpr RGBA8 kRed{255, 0, 0, 255};
inline constexpr RGBA8 kGreen{0, 255, 0, 255};

/// A colour that one thread sets while another draws with it.
class SharedColor {
public:
    SharedColor(RGBA8 color) { *this = color; }
    void operator=(RGBA8 color) { bits_ = std::bit_cast<uint32_t>(color); }
    RGBA8 load() const { return std::bit_cast<RGBA8>(bits_.load()); }

private:
    std::atomic<uint32_t> bits_;
};

/// Paints its box in `color`, blended by the colour's alpha, into the layers of its flags.
class Patch : public UIElement {
public:
    Patch(UIContext& context, uint32_t flags, const Box& box, RGBA8 paint)
        : UIElement(context, flags), color(paint) {
        position(box);
    }

    void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) override {
        rawRects.assign(dirtyRects);
        paint(rawMap, dirtyRects);
    }

    void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> dirtyRects) override {
        pbrRects.assign(dirtyRects);
        paint(diffuseMap, dirtyRects);
        paint(materialMap, dirtyRects);
        const L16 height{static_cast<uint16_t>(color.load().g * 257)};
        for (const Box& rect : dirtyRects) depthMap.crop(rect).fillAll(height);
    }

    SharedColor color;
    Vec<Box> rawRects;  ///< of the last draw
    Vec<Box> pbrRects;

private:
    void paint(ImageRef<RGBA8> map, std::span<const Box> rects) const {
        const RGBA8 over = color.load();
        for (const Box& rect : rects) {
            for (int y = 0; y < rect.height(); ++y) {
                for (RGBA8& pixel : map.crop(rect).scanline(y)) {
                    pixel = blendColor(over, pixel, over.a);
                }
            }
        }
    }
};

/// A raw `Patch` with a buffer. Only `repaint` tells it of a new colour.
class BufferedPatch : public UIBufferedElementRaw {
public:
    BufferedPatch(UIContext& context, const Box& box, RGBA8 paint)
        : UIBufferedElementRaw(context, flagRaw), color_(paint) {
        position(box);
    }

    void repaint(RGBA8 color) {
        color_ = color;
        setDirtyWhole();
    }

private:
    void onDrawBufferedRaw(ImageRef<RGBA8> colorBuffer, ImageRef<L8> opacityBuffer) override {
        const RGBA8 color = color_.load();
        colorBuffer.fillAll(color);
        opacityBuffer.fillAll({color.a});
    }

    SharedColor color_;
};

/// Writes down what happens to it, as "<id> <event>".
class Probe : public UIElement {
public:
    Probe(UIContext& context, Lines& log, std::string_view name, const Box& box,
          uint32_t flags = flagRaw)
        : UIElement(context, flags), log_(log) {
        id(name);
        position(box);
    }

    Click answer = Click::takenKeepFocus;
    bool takesWheel = false;
    bool takesKeys = false;

private:
    Click onMouseClick(int x, int y, MouseButton, bool, MouseState) override {
        note("click", x, y);
        return answer;
    }
    bool onMouseWheel(int x, int y, int, int, MouseState) override {
        note("wheel", x, y);
        return takesWheel;
    }
    bool onKeyDown(Key) override {
        note("down");
        return takesKeys;
    }
    bool onKeyUp(Key) override {
        note("up");
        return takesKeys;
    }
    void onMouseMove(int x, int y, int, int, MouseState) override { note("move", x, y); }
    void onMouseDrag(int x, int y, int, int, MouseState) override { note("drag", x, y); }
    void onMouseEnter() override { note("enter"); }
    void onMouseExit() override { note("exit"); }
    void onBeginDrag() override { note("grab"); }
    void onStopDrag() override { note("drop"); }
    void onFocusEnter() override { note("focus"); }
    void onFocusExit() override { note("blur"); }
    void onStopDraw() override { note("undraw"); }
    void onAnimate(double, double) override { note("tick"); }

    void note(const std::string& event) { log_.push_back(std::string(id()) + " " + event); }
    void note(const std::string& event, int x, int y) {
        note(event + " " + std::to_string(x) + "," + std::to_string(y));
    }

    Lines& log_;
};

/// An open editor of 100 x 100 pixels, and what its probes have written down.
class OpenEditorTest : public testing::Test {
protected:
    Probe& addProbe(UIElement& parent, std::string_view name, const Box& box) {
        return parent.emplaceChild<Probe>(log, name, box);
    }
    Lines takeLog() { return std::exchange(log, {}); }

    Lines log;
    Owned<support::TestClient> client = support::TestClient::with();
    Owned<BlankEditor> editor = GUIGraphics::create<BlankEditor>(GUISize{100, 100});
    UIContext& context = editor->context();
    EditorDriver user{*editor, *client};
};

inline std::vector<Box> listOf(const Vec<Box>& boxes) {
    return {boxes.begin(), boxes.end()};
}

}  // namespace ravok
