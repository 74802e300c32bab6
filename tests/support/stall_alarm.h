#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace support {

/// The status of a process that `endIfStalledAfter` ended.
constexpr int kStalled = 124;

/// Ends this process with `kStalled`, and says so, if it still runs after `limit`: for a child
/// process whose fault would otherwise show only as a wait without end.
inline void endIfStalledAfter(std::chrono::seconds limit) {
    signal(SIGALRM, [](int) {
        constexpr char kMessage[] = "stalled: the child process took too long\n";
        [[maybe_unused]] const ssize_t said = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        _exit(kStalled);
    });
    alarm(static_cast<unsigned>(limit.count()));
}

}  // namespace support
