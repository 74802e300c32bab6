#pragma once

#include <X11/Xlib.h>

// Left to itself, Xlib ends the process on any error. Its error handlers are process-wide and
// belong to the host, so these calls work on one display alone.

namespace ravok {

/// From now on no failed request on `display` reaches an error handler.
void ignoreProtocolErrors(Display* display);

/// From now on the loss of the server on `display` does not end the process: `lost` runs on the
/// thread that met it, inside the call that failed, and Xlib then returns from that call. After
/// that `display` must not be used again. For one display at a time.
///
/// Xlib tells every loss first to one handler for the whole process, whose default ends it. So
/// that handler is replaced by one that lets the loss of `display` through and passes those of
/// every other display on to the handler that it replaced.
void surviveServerLoss(Display* display, void (*lost)(Display*));

/// Puts the replaced handler back, unless the host has installed another since. Before this code
/// may be unloaded, every `surviveServerLoss` needs this call.
void endServerLossSurvival();

}  // namespace ravok
