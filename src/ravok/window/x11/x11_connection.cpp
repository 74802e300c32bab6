#include "ravok/window/x11/x11_connection.h"

#include <atomic>
#include <utility>

#include "ravok/core/mutex.h"
#include "ravok/window/x11/x11_errors.h"

namespace ravok {
namespace {

/// Guards every Xlib call and the globals below, and so also orders opening and closing.
constinit GlobalMutex _x11Mutex;
constinit Display* _display = nullptr;
constinit int _x11Counter = 0;
constinit X11Connection* _firstShare = nullptr;

/// The display's socket while the server is there. Also read without the lock.
constinit std::atomic<int> _socket = Wakeup::kNoDescriptor;

bool openDisplay() {
    _display = XOpenDisplay(nullptr);
    if (!_display) return false;
    ignoreProtocolErrors(_display);
    _socket = XConnectionNumber(_display);
    return true;
}

void noticeHangUp() {
    if (disarmIfDisconnected(_display)) _socket = Wakeup::kNoDescriptor;
}

void closeDisplay() {
    noticeHangUp();
    XCloseDisplay(std::exchange(_display, nullptr));
}

}  // namespace

X11Connection::Lock::Lock() {
    _x11Mutex.lock();
    noticeHangUp();
}

X11Connection::Lock::~Lock() {
    deliverEvents();
    _x11Mutex.unlock();
}

Display* X11Connection::Lock::display() const {
    return _display;
}

X11Connection::X11Connection() {
    const ScopedLock guard(_x11Mutex);
    isOpen_ = _x11Counter > 0 || openDisplay();
    if (!isOpen_) return;
    ++_x11Counter;
    next_ = std::exchange(_firstShare, this);
}

X11Connection::~X11Connection() {
    if (!isOpen_) return;
    const ScopedLock guard(_x11Mutex);
    X11Connection** link = &_firstShare;
    while (*link != this) link = &(*link)->next_;
    *link = next_;
    if (--_x11Counter == 0) closeDisplay();
}

bool X11Connection::isLost() {
    return _socket == Wakeup::kNoDescriptor;
}

void X11Connection::listenTo(Window window, const Lock& /*held*/) {
    window_ = window;
}

std::optional<XEvent> X11Connection::takeEvent() {
    const ScopedLock lock(_x11Mutex);
    if (events_.empty()) deliverEvents();
    if (events_.empty()) return std::nullopt;
    const XEvent oldest = events_[0];
    events_.removeAt(0);
    return oldest;
}

void X11Connection::waitForEvent(std::chrono::microseconds limit) {
    wakeup_.sleepFor(limit, _socket);
}

void X11Connection::deliverEvents() {
    for (noticeHangUp(); XPending(_display) > 0; noticeHangUp()) {
        XEvent event;
        XNextEvent(_display, &event);
        if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
        for (X11Connection* share = _firstShare; share; share = share->next_) {
            if (share->window_ != event.xany.window) continue;
            share->events_.pushBack(event);
            share->wakeup_.signal();
        }
    }
}

}  // namespace ravok
