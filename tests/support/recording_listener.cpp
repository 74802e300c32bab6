#include "support/recording_listener.h"

#include <tuple>
#include <utility>

#include "support/wait.h"

namespace support {

using namespace ravok;

namespace {

std::string pair(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

std::string describe(MouseButton button) {
    constexpr const char* kNames[] = {" left", " right", " middle", " x1", " x2"};
    return kNames[static_cast<int>(button)];
}

std::string describe(MouseState state) {
    const std::pair<bool, const char*> members[] = {
        {state.leftButtonDown, " +left"},     {state.rightButtonDown, " +right"},
        {state.middleButtonDown, " +middle"}, {state.x1ButtonDown, " +x1"},
        {state.x2ButtonDown, " +x2"},         {state.ctrlPressed, " +ctrl"},
        {state.shiftPressed, " +shift"},      {state.altPressed, " +alt"}};
    std::string text;
    for (const auto& [isSet, name] : members) text += isSet ? name : "";
    return text;
}

RGBA8 inByteOrder(RGBA8 color, WindowPixelFormat format) {
    if (format == WindowPixelFormat::BGRA8) return {color.b, color.g, color.r, color.a};
    if (format == WindowPixelFormat::ARGB8) return {color.a, color.r, color.g, color.b};
    return color;
}

RGBA8 colorAt(int x, int y, uint8_t shade) {
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), shade, UINT8_MAX};
}

}  // namespace

bool RecordingListener::isPicture(ImageRef<const RGBA8> picture, const Box& area, uint8_t shade) {
    for (int y = 0; y < picture.h; ++y) {
        for (int x = 0; x < picture.w; ++x) {
            if (picture(x, y) != colorAt(x, y, area.contains(x, y) ? shade : 0)) return false;
        }
    }
    return true;
}

void RecordingListener::paint(const Box& area, uint8_t shade) {
    const std::lock_guard lock(mutex_);
    marked_ = marked_.expand(area);
    markedShade_ = shade;
}

RecordingListener::Lines RecordingListener::takeLines(size_t count) {
    std::ignore = waitUntil([&] {
        const std::lock_guard lock(mutex_);
        return lines_.size() >= count;
    });
    const std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
}

void RecordingListener::record(std::string line) {
    ++elementTreeUses_;
    const std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

bool RecordingListener::onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                                     MouseState state) {
    record("click " + pair(x, y) + describe(button) + (isDoubleClick ? " double" : "") +
           describe(state));
    return true;
}

bool RecordingListener::onMouseRelease(int x, int y, MouseButton button, MouseState state) {
    record("release " + pair(x, y) + describe(button) + describe(state));
    return true;
}

bool RecordingListener::onMouseWheel(int x, int y, int deltaX, int deltaY, MouseState state) {
    record("wheel " + pair(x, y) + " by " + pair(deltaX, deltaY) + describe(state));
    return true;
}

void RecordingListener::onMouseMove(int x, int y, int dx, int dy, MouseState state) {
    record("move " + pair(x, y) + " by " + pair(dx, dy) + describe(state));
}

bool RecordingListener::onKeyDown(Key key) {
    record("down " + std::to_string(static_cast<int>(key)));
    return handlesKeys;
}

bool RecordingListener::onKeyUp(Key key) {
    record("up " + std::to_string(static_cast<int>(key)));
    return handlesKeys;
}

void RecordingListener::onDraw(WindowPixelFormat format) {
    ++elementTreeUses_;
    const Box area = std::exchange(toDraw_, {}).intersection(buffer_.bounds());
    for (int y = area.minY; y < area.maxY; ++y) {
        for (int x = area.minX; x < area.maxX; ++x) {
            buffer_(x, y) = inByteOrder(colorAt(x, y, shade_), format);
        }
    }
    ++draws;
}

ImageRef<RGBA8> RecordingListener::onResized(int width, int height) {
    // Rows are longer than the window is wide, so a window that ignores the pitch shows it.
    buffer_.size(width, height + 1, /*border=*/0, /*rowAlignment=*/1, /*trailingPixels=*/3);
    toDraw_ = {0, 0, width, height};
    record("resized " + pair(width, height));
    return buffer_.toRef().crop(toDraw_);
}

void RecordingListener::recomputeDirtyAreas() {
    const std::lock_guard lock(mutex_);
    toDraw_ = toDraw_.expand(std::exchange(marked_, {}));
    shade_ = markedShade_;
}

void RecordingListener::onAnimate(double dt, double time) {
    ++elementTreeUses_;
    lastDt = dt;
    lastTime = time;
    ++ticks;
}

}  // namespace support
