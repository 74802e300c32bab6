#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ravok/graphics/image.h"
#include "ravok/window/window.h"

namespace support {

/// A GUI of one coloured gradient that writes down what a window tells it, for any thread to read.
/// Lines look like "click 10,20 left double +ctrl" and "move 10,20 by 1,-2 +left".
class RecordingListener : public ravok::IWindowListener {
public:
    using Lines = std::vector<std::string>;

    /// True when `picture` is the gradient: in `shade` inside `area`, in the first shade elsewhere.
    static bool isPicture(ravok::ImageRef<const ravok::RGBA8> picture, const ravok::Box& area,
                          uint8_t shade);

    /// Marks `area` dirty. It is drawn in the new shade.
    void paint(const ravok::Box& area, uint8_t shade);

    /// The input and resizes since the last call, once there are at least `count` lines.
    Lines takeLines(size_t count = 0);

    std::atomic<ravok::MouseCursor> cursor = ravok::MouseCursor::standard;
    std::atomic<bool> handlesKeys = true;
    std::atomic<int> draws = 0;
    std::atomic<int> ticks = 0;
    std::atomic<double> lastDt = 0;
    std::atomic<double> lastTime = 0;

    bool onMouseClick(int x, int y, ravok::MouseButton button, bool isDoubleClick,
                      ravok::MouseState state) override;
    bool onMouseRelease(int x, int y, ravok::MouseButton button, ravok::MouseState state) override;
    bool onMouseWheel(int x, int y, int deltaX, int deltaY, ravok::MouseState state) override;
    void onMouseMove(int x, int y, int dx, int dy, ravok::MouseState state) override;
    bool onKeyDown(ravok::Key key) override;
    bool onKeyUp(ravok::Key key) override;
    void onDraw(ravok::WindowPixelFormat format) override;
    ravok::ImageRef<ravok::RGBA8> onResized(int width, int height) override;
    void recomputeDirtyAreas() override;
    ravok::Box getDirtyRectangle() override { return toDraw_; }
    void onMouseCaptureCancelled() override { record("cancel"); }
    void onMouseExitedWindow() override { record("exit"); }
    void onAnimate(double dt, double time) override;
    ravok::MouseCursor getMouseCursor() override { return cursor; }

private:
    void record(std::string line);

    std::mutex mutex_;
    Lines lines_;
    ravok::Box marked_;
    uint8_t markedShade_ = 0;

    // Only the window's own locks guard these, so the thread sanitizer tests those locks.
    ravok::OwnedImage<ravok::RGBA8> buffer_;
    ravok::Box toDraw_;
    uint8_t shade_ = 0;
    int elementTreeUses_ = 0;
};

}  // namespace support
