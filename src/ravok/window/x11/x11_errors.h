#pragma once

#include <X11/Xlib.h>

// Left to itself, Xlib ends the process on any error. Its error handlers are process-wide and
// belong to the host, so these calls work on one display alone.

namespace ravok {

/// From now on no failed request on `display` reaches an error handler.
void ignoreProtocolErrors(Display* display);

/// When the server has hung up, makes the calls that follow do nothing, before Xlib finds out for
/// itself. Call it before each use of `display`. True when the connection is lost.
bool disarmIfDisconnected(Display* display);

}  // namespace ravok
