#include "ravok/window/x11/x11_window.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "ravok/window/window_systems.h"

namespace ravok {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

constexpr std::chrono::nanoseconds kTimerSleep = 16'666'666ns;

// After empty polls the event thread sleeps 1, 3, 7 ... 100 ms, unless an event wakes it sooner.
constexpr microseconds kPollSleepStep = 1ms;
constexpr microseconds kMaxPollSleep = 100ms;

microseconds wallClock() {
    return std::chrono::floor<microseconds>(std::chrono::system_clock::now().time_since_epoch());
}

/// The monotonic clock, on a system that has one.
microseconds timeStamp() {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return wallClock();
    return std::chrono::seconds(now.tv_sec) +
           std::chrono::floor<microseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

double inSeconds(microseconds time) {
    return std::chrono::duration<double>(time).count();
}

/// X has no empty windows, and its coordinates have 16 bits.
bool isValidSize(int width, int height) {
    return std::min(width, height) > 0 && std::max(width, height) <= INT16_MAX;
}

Key keyOf(XKeyEvent& event, const X11Connection& connection) {
    const X11Connection::Lock lock(connection);
    KeySym keysym = NoSymbol;
    if (lock.display()) XLookupString(&event, nullptr, 0, &keysym, nullptr);
    return convertKeyFromX11(keysym);
}

}  // namespace

Owned<IWindow> createX11Window(void* parentWindow, IWindowListener& listener, int width, int height,
                               X11PauseProbe* probe) {
    Owned<X11Window> window = mallocNew<X11Window>(listener, probe);
    if (!window->open(reinterpret_cast<Window>(parentWindow), width, height)) return nullptr;
    return window;
}

bool X11Window::open(Window parent, int width, int height) {
    if (!connection_.isOpen() || connection_.isLost() || !isValidSize(width, height)) {
        return false;
    }
    surface_.emplace(connection_, parent, width, height);
    if (!surface_->exists()) return false;

    const ScopedLock lock(drawMutex_);
    notifySize(width, height);
    surface_->map();

    creationTime_ = lastAnimationTime_ = timeStamp();
    timerThread_.emplace([this] { runTimer(); });
    eventThread_.emplace([this] {
        while (!stopThreads_) waitEventAndDispatch();
    });
    return true;
}

X11Window::~X11Window() {
    stopThreads_ = true;
    connection_.interrupt();
    timerWakeup_.signal();
}

bool X11Window::terminated() const {
    return terminated_ || connection_.isLost();
}

uint32_t X11Window::getTimeMs() const {
    return static_cast<uint32_t>(wallClock() / 1ms);
}

void* X11Window::systemHandle() const {
    return reinterpret_cast<void*>(surface_->id());
}

bool X11Window::requestResize(int width, int height, bool /*alsoResizeParent*/) {
    return isValidSize(width, height) && surface_->resize(width, height);
}

void X11Window::runTimer() {
    while (!stopThreads_) {
        doAnimation();
        // No draw would follow, so the areas would pile up until the editor is closed.
        if (!terminated()) sendRepaintIfUIDirty();
        setCursor();
        if (probe_) probe_->timerPause(kTimerSleep);
        timerWakeup_.sleepFor(kTimerSleep);
    }
}

void X11Window::doAnimation() {
    const microseconds now = timeStamp();
    const microseconds dt = now - std::exchange(lastAnimationTime_, now);
    const ScopedLock lock(drawMutex_);
    listener_.onAnimate(inSeconds(dt), inSeconds(now - creationTime_));
}

void X11Window::sendRepaintIfUIDirty() {
    Box dirty;
    {
        const ScopedLock lock(dirtyAreasMutex_);
        listener_.recomputeDirtyAreas();
        dirtyAreasComputed_ = true;
        dirty = listener_.getDirtyRectangle();
    }
    if (!dirty.empty()) surface_->requestExpose(dirty);
}

void X11Window::setCursor() {
    const MouseCursor cursor = [this] {
        const ScopedLock lock(drawMutex_);
        return listener_.getMouseCursor();
    }();
    if (cursor != std::exchange(lastCursor_, cursor)) surface_->setCursor(cursor);
}

void X11Window::waitEventAndDispatch() {
    microseconds sleep = 0us;
    while (!stopThreads_) {
        if (std::optional<XEvent> event = connection_.takeEvent()) {
            handleEvent(*event);
            return;
        }
        sleep = std::min(2 * sleep + kPollSleepStep, kMaxPollSleep);
        if (probe_) probe_->pollPause(sleep);
        connection_.waitForEvent(sleep);
    }
}

void X11Window::handleEvent(XEvent& event) {
    const ScopedLock lock(drawMutex_);
    switch (event.type) {
        case KeyPress: listener_.onKeyDown(keyOf(event.xkey, connection_)); break;
        case KeyRelease: listener_.onKeyUp(keyOf(event.xkey, connection_)); break;
        case ButtonPress: handleButtonPress(event.xbutton); break;
        case ButtonRelease: handleButtonRelease(event.xbutton); break;
        case MotionNotify: handleMotion(event.xmotion); break;
        case EnterNotify: firstMoveAfterEnter_ = true; break;
        case LeaveNotify: listener_.onMouseExitedWindow(); break;
        case Expose: handleExpose(event.xexpose); break;
        case DestroyNotify: terminated_ = true; break;
        case ConfigureNotify: notifySize(event.xconfigure.width, event.xconfigure.height); break;
        default: break;
    }
}

void X11Window::handleButtonPress(const XButtonEvent& event) {
    lastMouseX_ = event.x;
    lastMouseY_ = event.y;
    const bool isDoubleClick =
        doubleClicks_.registerPress({event.button, event.x, event.y, timeStamp()});
    const MouseState state = convertStateFromX11(event.state);

    if (const std::optional<MouseButton> button = convertButtonFromX11(event.button)) {
        listener_.onMouseClick(event.x, event.y, *button, isDoubleClick, state);
    } else if (const int wheelDeltaY = convertWheelFromX11(event.button); wheelDeltaY != 0) {
        listener_.onMouseWheel(event.x, event.y, 0, wheelDeltaY, state);
    }
}

void X11Window::handleButtonRelease(const XButtonEvent& event) {
    lastMouseX_ = event.x;
    lastMouseY_ = event.y;
    if (const std::optional<MouseButton> button = convertButtonFromX11(event.button)) {
        listener_.onMouseRelease(event.x, event.y, *button, convertStateFromX11(event.state));
    }
}

void X11Window::handleMotion(const XMotionEvent& event) {
    if (std::exchange(firstMoveAfterEnter_, false)) {
        lastMouseX_ = event.x;
        lastMouseY_ = event.y;
    }
    const int dx = event.x - std::exchange(lastMouseX_, event.x);
    const int dy = event.y - std::exchange(lastMouseY_, event.y);
    listener_.onMouseMove(event.x, event.y, dx, dy, convertStateFromX11(event.state));
}

void X11Window::handleExpose(const XExposeEvent& event) {
    {
        const ScopedLock lock(dirtyAreasMutex_);
        // The server's first expose can come before the timer's first tick.
        if (!std::exchange(dirtyAreasComputed_, true)) listener_.recomputeDirtyAreas();
        listener_.onDraw(WindowPixelFormat::BGRA8);
    }
    surface_->present(Box::rectangle(event.x, event.y, event.width, event.height));
}

void X11Window::notifySize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    const ScopedLock lock(dirtyAreasMutex_);
    surface_->setBuffer(listener_.onResized(width, height), width, height);
}

}  // namespace ravok
