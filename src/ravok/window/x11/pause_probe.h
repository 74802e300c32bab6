#pragma once

#include <chrono>

namespace ravok {

/// Hears of each pause that an X11 window's threads are about to take, on those threads. The
/// pauses pace the editor, so they belong to its contract.
class X11PauseProbe {
public:
    virtual ~X11PauseProbe() = default;
    /// Between two ticks of the timer thread.
    virtual void timerPause(std::chrono::nanoseconds length) = 0;
    /// After an empty poll of the event thread; an event may end it sooner.
    virtual void pollPause(std::chrono::microseconds length) = 0;
};

}  // namespace ravok
