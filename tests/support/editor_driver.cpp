#include "support/editor_driver.h"

#include <utility>

#include "support/images.h"

namespace support {

using namespace ravok;

BlankEditor::BlankEditor(GUISize size, uint32_t flags)
    : BlankEditor(SizeConstraints::discreteScales(size, {1}), flags) {}

BlankEditor::BlankEditor(const SizeConstraints& constraints, uint32_t flags)
    : GUIGraphics(constraints, flags) {}

void BlankEditor::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    for (const Box& rect : dirtyRects) rawMap.crop(rect).fillAll(ground);
}

void BlankEditor::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                            ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects) {
    for (const Box& rect : dirtyRects) {
        diffuseMap.crop(rect).fillAll({128, 128, 128, 0});
        depthMap.crop(rect).fillAll(kDefaultDepth);
        materialMap.crop(rect).fillAll({128, 25, 128, 255});
    }
}

class EditorDriver::Window final : public IWindow {
public:
    explicit Window(EditorDriver& driver) : driver_(driver) {}

    void waitEventAndDispatch() override { driver_.draw(); }
    bool terminated() const override { return false; }
    uint32_t getTimeMs() const override { return static_cast<uint32_t>(driver_.time_ * 1000); }
    void* systemHandle() const override { return &driver_; }

    bool requestResize(int width, int height, bool) override {
        if (driver_.windowAcceptsResize) driver_.requestedSize_ = GUISize{width, height};
        return driver_.windowAcceptsResize;
    }

private:
    EditorDriver& driver_;
};

EditorDriver::EditorDriver(GUIGraphics& editor, IClient& client) : editor_(editor) {
    editor.openWindow(client, [this](IWindowListener& listener, GUISize size) -> Owned<IWindow> {
        listener_ = &listener;
        resize(size);
        return mallocNew<Window>(*this);
    });
}

EditorDriver::~EditorDriver() {
    editor_.closeUI();
}

void EditorDriver::moveTo(int x, int y) {
    const int dx = x - std::exchange(x_, x);
    const int dy = y - std::exchange(y_, y);
    listener_->onMouseMove(x, y, dx, dy, modifiers);
}

bool EditorDriver::press(int x, int y, MouseButton button) {
    moveTo(x, y);
    return listener_->onMouseClick(x, y, button, false, modifiers);
}

bool EditorDriver::click(int x, int y) {
    const bool taken = press(x, y);
    release();
    return taken;
}

bool EditorDriver::pressAgain(int x, int y) {
    moveTo(x, y);
    return listener_->onMouseClick(x, y, MouseButton::left, true, modifiers);
}

bool EditorDriver::wheel(int x, int y, int steps) {
    moveTo(x, y);
    return listener_->onMouseWheel(x, y, 0, steps, modifiers);
}

void EditorDriver::drag(int x, int y, int dx, int dy) {
    press(x, y);
    moveBy(dx, dy);
    release();
}

void EditorDriver::release(MouseButton button) {
    listener_->onMouseRelease(x_, y_, button, modifiers);
}

bool EditorDriver::type(Key key) {
    const bool taken = listener_->onKeyDown(key);
    listener_->onKeyUp(key);
    return taken;
}

void EditorDriver::tick(double seconds) {
    time_ += seconds;
    listener_->onAnimate(seconds, time_);
}

Box EditorDriver::draw() {
    if (const std::optional<GUISize> size = std::exchange(requestedSize_, {})) resize(*size);
    listener_->recomputeDirtyAreas();
    const Box dirty = listener_->getDirtyRectangle();
    if (!dirty.empty()) listener_->onDraw(format);
    return dirty;
}

Box EditorDriver::frame(double seconds) {
    tick(seconds);
    return draw();
}

void EditorDriver::resize(GUISize size) {
    buffer_ = listener_->onResized(size.width, size.height);
}

OwnedImage<RGBA8> EditorDriver::screenshot() {
    draw();
    return copyOf(picture());
}

}  // namespace support
