#pragma once

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace support {

/// Ends the process as a failure if it still runs `seconds` after construction, long after correct
/// code has finished, so that code which waits or loops for ever fails at once instead of hanging
/// until the time-out. `what` names what was still running.
class Deadline {
public:
    explicit Deadline(const char* what, unsigned seconds = 10) {
        what_ = what;
        std::signal(SIGALRM, [](int) {
            constexpr char kMessage[] = " was still running at the deadline\n";
            (void)!write(STDERR_FILENO, what_, std::strlen(what_));
            (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
            _exit(EXIT_FAILURE);
        });
        alarm(seconds);
    }
    ~Deadline() { alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    static inline const char* what_ = "";
};

}  // namespace support
