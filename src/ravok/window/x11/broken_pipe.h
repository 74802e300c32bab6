#pragma once

#include <signal.h>

namespace ravok {

/// While it lives, a write that meets a server that has gone fails on this thread instead of
/// raising SIGPIPE, whose default would end the process: the host may not ignore that signal, and
/// the thread that meets the loss may be the host's own. The thread's signal mask is put back, and
/// a SIGPIPE that was pending before is left pending.
class ScopedBrokenPipeShield {
public:
    ScopedBrokenPipeShield();
    ~ScopedBrokenPipeShield();
    ScopedBrokenPipeShield(const ScopedBrokenPipeShield&) = delete;
    ScopedBrokenPipeShield& operator=(const ScopedBrokenPipeShield&) = delete;

private:
    sigset_t previousMask_;
    bool wasPending_;
};

}  // namespace ravok
