#include "ravok/window/x11/x11_errors.h"

#include <dlfcn.h>
#include <setjmp.h>

#include <atomic>
#include <utility>

// Xlib's interface for extensions. Its macros clash with the standard library, so it comes last
// and stays here.
#include <X11/Xlibint.h>

namespace ravok {
namespace {

// Read on whichever thread meets a loss, on any display of the process.
constinit std::atomic<Display*> _survivingDisplay = nullptr;
/// The handler that `passOnLoss` replaced when it last went in.
constinit std::atomic<XIOErrorHandler> _replacedHandler = nullptr;
/// The handler that it replaced when it first went into the chain, kept until it is out again.
constinit std::atomic<XIOErrorHandler> _firstReplaced = nullptr;
/// How many times `passOnLoss` is in the chain of handlers, under the callers' lock. A handler
/// installed over it, such as another copy's, may keep it as the one to pass losses on to, so it
/// can be taken out only while it is the process's handler.
constinit int _timesIn = 0;
/// The display whose loss this thread is passing on.
constinit thread_local Display* _passingOn = nullptr;

/// The way back out of an opening of `openDisplaySurvivingLoss`, and the display that it left.
struct Opening {
    sigjmp_buf wayOut;
    Display* halfMade;
};
/// Set while this thread is inside `XOpenDisplay` for `openDisplaySurvivingLoss`.
constinit thread_local bool _isOpening = false;
constinit thread_local Opening _opening{};

int passOnLoss(Display* display) {
    if (_isOpening) {
        // The display that this thread is opening, which nothing else knows of yet. Xlib has given
        // it the exit handler that ends the process, so the opening must not go on: it is left.
        _isOpening = false;
        _passingOn = nullptr;  // The jump leaves every handler that this loss has passed through.
        _opening.halfMade = display;
        siglongjmp(_opening.wayOut, 1);
    }
    if (display == _survivingDisplay) return 0;  // on to the display's own exit handler
    // Gone in again over a handler that passes losses on to this one, it meets them a second
    // time: from there they go on to the handler that it replaced when it first went in.
    const XIOErrorHandler next = _passingOn == display ? _firstReplaced : _replacedHandler;
    if (!next) return 0;
    Display* const outer = std::exchange(_passingOn, display);
    const int result = next(display);
    _passingOn = outer;
    return result;
}

/// Null when the server went away during the opening, which then leaves the half-made display in
/// `halfMade`, with whatever Xlib held of it. Between here and the jump back run only Xlib's C and
/// `passOnLoss`, so no destructor is skipped, and the locks that the callers hold are released by
/// them as usual.
Display* openOrGiveUpOnLoss(Display*& halfMade) {
    if (sigsetjmp(_opening.wayOut, 0) != 0) {
        halfMade = _opening.halfMade;
        return nullptr;
    }
    _isOpening = true;
    Display* const display = XOpenDisplay(nullptr);
    _isOpening = false;
    return display;
}

/// Each copy of this code gives back only the handler that it replaced, and cannot reach into
/// another's. So once `passOnLoss` has been installed, another copy, or the host, may hold it as
/// the handler to pass losses on to, long after this copy has given the handler back; unmapped,
/// it would take the process down at the next loss. So the binary that holds it stays loaded from
/// then until the process ends. It is kept so at run time rather than by linking it for never
/// being unloaded: a host that loads the plug-in without opening an editor, as a scan of plug-ins
/// does, still unloads it completely.
void keepThisBinaryLoaded() {
    static constinit std::atomic<bool> kept = false;
    if (kept.exchange(true)) return;
    Dl_info binary{};
    if (dladdr(reinterpret_cast<void*>(&passOnLoss), &binary) == 0 || !binary.dli_fname) return;
    // The binary is loaded already, so this loads nothing: it takes a reference that is never
    // given back, and marks the binary as never to be unloaded. Inside a program it does nothing.
    dlopen(binary.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void ignoreProtocolErrors(Display* display) {
    const auto dropError = [](Display*, XErrorEvent*, xError*) -> Bool { return False; };
    for (int code = BadRequest; code <= LastExtensionError; ++code) {
        XESetWireToError(display, code, dropError);
    }
}

Display* openDisplaySurvivingLoss(void (*lost)(Display*), Display*& halfMade) {
    keepThisBinaryLoaded();
    const XIOErrorHandler replaced = XSetIOErrorHandler(passOnLoss);
    if (replaced != passOnLoss) {
        _replacedHandler = replaced;
        if (_timesIn++ == 0) _firstReplaced = replaced;
    }

    halfMade = nullptr;
    Display* const display = openOrGiveUpOnLoss(halfMade);
    if (!display) {
        endServerLossSurvival();
        return nullptr;
    }
    const auto returnToCaller = [](Display* failed, void* onLoss) {
        reinterpret_cast<void (*)(Display*)>(onLoss)(failed);
    };
    XSetIOErrorExitHandler(display, returnToCaller, reinterpret_cast<void*>(lost));
    _survivingDisplay = display;
    return display;
}

void endServerLossSurvival() {
    _survivingDisplay = nullptr;
    const XIOErrorHandler current = XSetIOErrorHandler(_replacedHandler);
    if (current != passOnLoss) {
        XSetIOErrorHandler(current);
        return;
    }
    // Where it is still in, it now passes losses on as it did there.
    if (--_timesIn > 0) _replacedHandler = _firstReplaced.load();
}

}  // namespace ravok
