#include "ravok/window/x11/x11_connection.h"

#include <atomic>
#include <utility>

#include "ravok/core/memory.h"
#include "ravok/core/mutex.h"
#include "ravok/window/x11/x11_errors.h"

namespace ravok {
namespace {

/// Guards every Xlib call and the globals below, and so also orders opening and closing.
constinit GlobalMutex _x11Mutex;
/// The display that new shares join, and how many have. It may have been lost.
constinit Display* _display = nullptr;
constinit int _x11Counter = 0;
/// Every share of `_display`, for the delivery of events.
constinit X11Connection* _firstShare = nullptr;

/// `_display` while its server is there. Also read without the lock.
constinit std::atomic<Display*> _liveDisplay = nullptr;

/// A lost display is never closed. Once Xlib has returned from the loss, nothing may use the
/// display again, and closing it would: Xlib's teardown would run over a connection that the
/// failed call left halfway, perhaps with Xlib's own lock still held by the thread that met the
/// loss, and would wait for that lock for ever. The half-made display of an opening that met the
/// loss is in the same state. So each stays here, with all that Xlib holds for it: its socket's
/// descriptor, and its buffers, its description of the screens, the events that it had queued and
/// what the editor's windows had Xlib load for them (keyboard map, cursors, images). That comes to
/// about 300 KB for a display lost under an open editor (50 to 90 KB for one that opened no
/// window, 40 KB for one that was lost while it opened), kept each time the server is lost.
struct LostDisplay {
    Display* display;
    LostDisplay* next;
};
constinit LostDisplay* _lostDisplays = nullptr;

void keepLost(Display* display) {
    _lostDisplays = mallocNew<LostDisplay>(LostDisplay{display, _lostDisplays}).release();
}

void noticeLoss(Display* display) {
    Display* expected = display;
    _liveDisplay.compare_exchange_strong(expected, nullptr);
}

bool openDisplay() {
    Display* halfMade = nullptr;
    _display = openDisplaySurvivingLoss(noticeLoss, halfMade);
    if (halfMade) keepLost(halfMade);
    if (!_display) return false;
    ignoreProtocolErrors(_display);
    _liveDisplay = _display;
    return true;
}

/// Its remaining shares keep it, but make no call on it again.
void forgetDisplay() {
    if (_display != _liveDisplay) {
        keepLost(_display);
        _firstShare = nullptr;
    } else {
        // The server may go just now, and the close meet its loss.
        XCloseDisplay(_display);
        _liveDisplay = nullptr;
    }
    endServerLossSurvival();
    _display = nullptr;
    _x11Counter = 0;
}

}  // namespace

X11Connection::Lock::Lock(const X11Connection& share) : share_(share) {
    _x11Mutex.lock();
}

X11Connection::Lock::~Lock() {
    if (!share_.isLost()) deliverEvents();
    _x11Mutex.unlock();
}

Display* X11Connection::Lock::display() const {
    return share_.isLost() ? nullptr : share_.display_;
}

X11Connection::X11Connection() {
    const ScopedBrokenPipeShield shield;
    const ScopedLock guard(_x11Mutex);
    if (_display && _display != _liveDisplay) forgetDisplay();
    if (!_display && !openDisplay()) return;
    display_ = _display;
    socket_ = XConnectionNumber(_display);
    ++_x11Counter;
    next_ = std::exchange(_firstShare, this);
}

X11Connection::~X11Connection() {
    if (!isOpen()) return;
    const ScopedBrokenPipeShield shield;
    const ScopedLock guard(_x11Mutex);
    X11Connection** link = &_firstShare;
    while (*link && *link != this) link = &(*link)->next_;
    if (*link) *link = next_;
    // A share of a display that a newer one has replaced has nothing left to close.
    if (display_ == _display && --_x11Counter == 0) forgetDisplay();
}

bool X11Connection::isLost() const {
    return display_ != _liveDisplay;
}

void X11Connection::listenTo(Window window, const Lock& /*held*/) {
    window_ = window;
}

std::optional<XEvent> X11Connection::takeEvent() {
    const ScopedBrokenPipeShield shield;
    const ScopedLock lock(_x11Mutex);
    if (events_.empty() && !isLost()) deliverEvents();
    if (events_.empty()) return std::nullopt;
    const XEvent oldest = events_[0];
    events_.removeAt(0);
    return oldest;
}

void X11Connection::waitForEvent(std::chrono::microseconds limit) {
    // A lost connection's socket would always have something to read.
    wakeup_.sleepFor(limit, isLost() ? Wakeup::kNoDescriptor : socket_);
}

/// Hands the events of `_display`, which is live, to their windows' shares.
void X11Connection::deliverEvents() {
    while (_liveDisplay == _display && XPending(_display) > 0) {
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
