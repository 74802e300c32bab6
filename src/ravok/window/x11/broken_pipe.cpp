#include "ravok/window/x11/broken_pipe.h"

#include <pthread.h>

#include <ctime>

namespace ravok {
namespace {

sigset_t brokenPipe() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    return signals;
}

bool brokenPipeIsPending() {
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

ScopedBrokenPipeShield::ScopedBrokenPipeShield() {
    const sigset_t signals = brokenPipe();
    pthread_sigmask(SIG_BLOCK, &signals, &previousMask_);
    wasPending_ = brokenPipeIsPending();
}

ScopedBrokenPipeShield::~ScopedBrokenPipeShield() {
    if (!wasPending_ && brokenPipeIsPending()) {
        // Raised by a write under the shield: take it, so that the restored mask does not let it
        // in.
        const sigset_t signals = brokenPipe();
        const timespec noWait{};
        sigtimedwait(&signals, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace ravok
