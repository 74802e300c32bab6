#pragma once

#include <X11/Xlib.h>

// Left to itself, Xlib ends the process on any error. Its error handlers are process-wide and
// belong to the host, so these calls work on one display alone.

namespace ravok {

/// From now on no failed request on `display` reaches an error handler.
void ignoreProtocolErrors(Display* display);

/// Opens the display that the environment names, so that the loss of its server does not end the
/// process, nor reach the host's handler. Met during the opening, it makes the opening fail: null,
/// and the half-made display in `halfMade`, which must never be used or closed. Met later, `lost`
/// runs on the thread that met it, inside the call that failed, and Xlib then returns from that
/// call; after that the display must not be used again. For one display at a time, and for one
/// thread at a time.
///
/// Xlib tells every loss first to one handler for the whole process, whose default ends it. So
/// that handler is replaced, before the opening, by one that lets the loss of this display through
/// and passes those of every other display on to the handler that it replaced. The binary that
/// holds it stays in memory from then on, unloaded or not: whoever replaces it in turn may pass
/// losses on to it at any time later.
Display* openDisplaySurvivingLoss(void (*lost)(Display*), Display*& halfMade);

/// Puts the replaced handler back, unless the host has installed another since: for when the
/// display that `openDisplaySurvivingLoss` opened is closed or forgotten.
void endServerLossSurvival();

}  // namespace ravok
