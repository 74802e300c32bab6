#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>

#include "ravok/core/vec.h"
#include "ravok/window/x11/wakeup.h"

namespace ravok {

/// One window's share in the process's connection to the X server. The first share opens the
/// display and the last one closes it. Every method may be called from any thread.
class X11Connection {
public:
    /// The X lock, under which every Xlib call is made. No other lock is taken while it is held.
    ///
    /// Any Xlib call may read events off the socket, where their window would wait for them in
    /// vain. So releasing the lock sends what is buffered and delivers what has arrived.
    class Lock {
    public:
        Lock();
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        Display* display() const;
    };

    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    /// False when no display could be opened. Nothing else may be called then.
    bool isOpen() const { return isOpen_; }

    /// True once the server has hung up, after which Xlib calls do nothing.
    static bool isLost();

    /// Collects the events of `window` from now on. Those that no share collects are dropped.
    void listenTo(Window window, const Lock& held);

    /// The window's oldest event, without waiting.
    std::optional<XEvent> takeEvent();

    /// Sleeps, without the X lock, until an event may have come or `interrupt` is called.
    void waitForEvent(std::chrono::microseconds limit);
    void interrupt() { wakeup_.signal(); }

private:
    static void deliverEvents();

    bool isOpen_ = false;
    Wakeup wakeup_;

    // Under the X lock.
    Window window_ = None;
    Vec<XEvent> events_;
    X11Connection* next_ = nullptr;
};

}  // namespace ravok
