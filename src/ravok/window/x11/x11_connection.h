#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>

#include "ravok/core/vec.h"
#include "ravok/window/x11/broken_pipe.h"
#include "ravok/window/x11/wakeup.h"

namespace ravok {

/// One window's share in the process's connection to the X server. The first share opens the
/// display and the last one closes it. Once the server is lost, the shares on it make no Xlib call
/// again, and the next new share opens a display on whatever server the environment names then.
/// Every method may be called from any thread.
class X11Connection {
public:
    /// The X lock, under which every Xlib call is made. No other lock is taken while it is held.
    ///
    /// Any Xlib call may read events off the socket, where their window would wait for them in
    /// vain. So releasing the lock sends what is buffered and delivers what has arrived.
    class Lock {
    public:
        explicit Lock(const X11Connection& share);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        /// Null once the share's server is lost, as it may be by any call made under the lock.
        Display* display() const;

    private:
        const ScopedBrokenPipeShield shield_;
        const X11Connection& share_;
    };

    X11Connection();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    /// False when no display could be opened. Nothing else may be called then.
    bool isOpen() const { return display_ != nullptr; }

    /// True once the server has hung up, or closed this connection.
    bool isLost() const;

    /// Collects the events of `window` from now on. Those that no share collects are dropped.
    void listenTo(Window window, const Lock& held);

    /// The window's oldest event, without waiting.
    std::optional<XEvent> takeEvent();

    /// Sleeps, without the X lock, until an event may have come or `interrupt` is called.
    void waitForEvent(std::chrono::microseconds limit);
    void interrupt() { wakeup_.signal(); }

private:
    static void deliverEvents();

    Display* display_ = nullptr;
    int socket_ = Wakeup::kNoDescriptor;
    Wakeup wakeup_;

    // Under the X lock.
    Window window_ = None;
    Vec<XEvent> events_;
    X11Connection* next_ = nullptr;
};

}  // namespace ravok
