#include "ravok/window/x11/x11_errors.h"

// Xlib's interface for extensions. Its macros clash with the standard library, so it stays here.
#include <X11/Xlibint.h>
#include <poll.h>

namespace ravok {

void ignoreProtocolErrors(Display* display) {
    const auto dropError = [](Display*, XErrorEvent*, xError*) -> Bool { return False; };
    for (int code = BadRequest; code <= LastExtensionError; ++code) {
        XESetWireToError(display, code, dropError);
    }
}

bool disarmIfDisconnected(Display* display) {
    pollfd connection{XConnectionNumber(display), POLLRDHUP, 0};
    if (poll(&connection, 1, 0) <= 0 && (display->flags & XlibDisplayIOError) == 0) return false;

    display->flags = display->flags | XlibDisplayIOError;
    // Xlib goes on collecting requests that it will never send, and crashes once it has no room.
    display->bufptr = display->buffer;
    return true;
}

}  // namespace ravok
