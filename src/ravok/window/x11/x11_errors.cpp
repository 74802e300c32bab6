#include "ravok/window/x11/x11_errors.h"

#include <atomic>

// Xlib's interface for extensions. Its macros clash with the standard library, so it comes last
// and stays here.
#include <X11/Xlibint.h>

namespace ravok {
namespace {

// Read on whichever thread meets a loss, on any display of the process.
constinit std::atomic<Display*> _survivingDisplay = nullptr;
constinit std::atomic<XIOErrorHandler> _replacedHandler = nullptr;

int passOnLoss(Display* display) {
    if (display == _survivingDisplay) return 0;  // on to the display's own exit handler
    const XIOErrorHandler replaced = _replacedHandler;
    return replaced ? replaced(display) : 0;
}

}  // namespace

void ignoreProtocolErrors(Display* display) {
    const auto dropError = [](Display*, XErrorEvent*, xError*) -> Bool { return False; };
    for (int code = BadRequest; code <= LastExtensionError; ++code) {
        XESetWireToError(display, code, dropError);
    }
}

void surviveServerLoss(Display* display, void (*lost)(Display*)) {
    const auto returnToCaller = [](Display* failed, void* onLoss) {
        reinterpret_cast<void (*)(Display*)>(onLoss)(failed);
    };
    XSetIOErrorExitHandler(display, returnToCaller, reinterpret_cast<void*>(lost));
    _survivingDisplay = display;
    const XIOErrorHandler replaced = XSetIOErrorHandler(passOnLoss);
    if (replaced != passOnLoss) _replacedHandler = replaced;
}

void endServerLossSurvival() {
    _survivingDisplay = nullptr;
    const XIOErrorHandler current = XSetIOErrorHandler(_replacedHandler);
    if (current != passOnLoss) XSetIOErrorHandler(current);
}

}  // namespace ravok
