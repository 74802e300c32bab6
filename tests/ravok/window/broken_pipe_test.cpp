#include "ravok/window/x11/broken_pipe.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace ravok {
namespace {

/// A pipe whose reading end is closed: a write to it is a write to a server that has gone.
class BrokenPipe {
public:
    BrokenPipe() {
        EXPECT_EQ(pipe(ends_), 0);
        close(ends_[0]);
    }
    ~BrokenPipe() { close(ends_[1]); }
    BrokenPipe(const BrokenPipe&) = delete;
    BrokenPipe& operator=(const BrokenPipe&) = delete;

    /// The error of a one-byte write.
    int write() const {
        const char byte = 0;
        return ::write(ends_[1], &byte, 1) < 0 ? errno : 0;
    }

private:
    int ends_[2] = {-1, -1};
};

sigset_t brokenPipeOnly() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    return signals;
}

bool isPending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
}

bool isBlocked() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGPIPE) == 1;
}

// Without the shield, or with the signal left pending when the mask is put back, SIGPIPE's
// default ends this test program.
TEST(BrokenPipeShield, TurnsTheSignalOfAWriteIntoAnErrorAndLeavesTheMaskAsItWas) {
    const BrokenPipe broken;
    {
        const ScopedBrokenPipeShield shield;
        EXPECT_EQ(broken.write(), EPIPE);
        EXPECT_EQ(broken.write(), EPIPE);
    }
    EXPECT_FALSE(isPending());
    EXPECT_FALSE(isBlocked());
}

TEST(BrokenPipeShield, LeavesASignalThatWasPendingBeforeItPending) {
    const sigset_t signals = brokenPipeOnly();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    pthread_kill(pthread_self(), SIGPIPE);
    {
        const BrokenPipe broken;
        const ScopedBrokenPipeShield shield;
        EXPECT_EQ(broken.write(), EPIPE);
    }
    EXPECT_TRUE(isBlocked());
    EXPECT_TRUE(isPending());
    const timespec noWait{};
    EXPECT_EQ(sigtimedwait(&signals, nullptr, &noWait), SIGPIPE);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

}  // namespace
}  // namespace ravok
