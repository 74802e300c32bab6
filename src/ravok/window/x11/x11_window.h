#pragma once

#include <atomic>
#include <chrono>
#include <optional>

#include "ravok/core/mutex.h"
#include "ravok/core/thread.h"
#include "ravok/window/window.h"
#include "ravok/window/x11/pause_probe.h"
#include "ravok/window/x11/wakeup.h"
#include "ravok/window/x11/x11_connection.h"
#include "ravok/window/x11/x11_input.h"
#include "ravok/window/x11/x11_surface.h"

namespace ravok {

/// An X11 child window with two threads of its own. The timer thread animates, and sends the
/// window an expose event when something is dirty; the event thread handles input, resizes and
/// draws. The host's main thread creates and destroys it.
///
/// Locks are taken in this order: `drawMutex_`, `dirtyAreasMutex_`, the X lock.
class X11Window final : public IWindow {
public:
    explicit X11Window(IWindowListener& listener, X11PauseProbe* probe = nullptr)
        : listener_(listener), probe_(probe) {}
    ~X11Window() override;

    /// Creates and maps the window and starts its threads. After a failure, only destroy it.
    bool open(Window parent, int width, int height);

    void waitEventAndDispatch() override;
    bool terminated() const override;
    uint32_t getTimeMs() const override;
    void* systemHandle() const override;
    bool requestResize(int width, int height, bool alsoResizeParent) override;

private:
    // The timer thread.
    void runTimer();
    void doAnimation();
    void sendRepaintIfUIDirty();
    void setCursor();

    // The event thread. `handleEvent` holds `drawMutex_` for the rest.
    void handleEvent(XEvent& event);
    void handleButtonPress(const XButtonEvent& event);
    void handleButtonRelease(const XButtonEvent& event);
    void handleMotion(const XMotionEvent& event);
    void handleExpose(const XExposeEvent& event);
    void notifySize(int width, int height);

    IWindowListener& listener_;
    X11PauseProbe* const probe_;
    X11Connection connection_;
    std::optional<X11Surface> surface_;
    std::atomic<bool> stopThreads_ = false;
    std::atomic<bool> terminated_ = false;

    /// Around every listener call that touches the element tree, and over the fields below it.
    UncheckedMutex drawMutex_{CreateNow{}};
    int width_ = -1;
    int height_ = -1;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    bool firstMoveAfterEnter_ = true;
    DoubleClickDetector doubleClicks_;

    /// Keeps the computing of dirty areas apart from the drawing that uses them.
    UncheckedMutex dirtyAreasMutex_{CreateNow{}};
    bool dirtyAreasComputed_ = false;

    // The timer thread's own.
    std::chrono::microseconds creationTime_{};
    std::chrono::microseconds lastAnimationTime_{};
    MouseCursor lastCursor_ = MouseCursor::standard;
    Wakeup timerWakeup_;

    // Last, so that they are joined before anything that they use is destroyed.
    std::optional<Thread> timerThread_;
    std::optional<Thread> eventThread_;
};

}  // namespace ravok
