#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

// For tests whose fault would otherwise show only as a wait without end, such as a lock that is
// never released. A limit is far longer than the test takes on a loaded machine, and far shorter
// than the test runner's time-out.

namespace support {

/// The status of a process that a stall ended.
constexpr int kStalled = 124;

namespace detail {

/// What the alarm says, written before it is set: the handler may only write it out.
inline char stallMessage[512] = {};

inline void endIfStalledAfter(std::chrono::seconds limit, const char* what) {
    std::snprintf(stallMessage, sizeof stallMessage, "stalled: %s ran longer than %lld s\n", what,
                  static_cast<long long>(limit.count()));
    signal(SIGALRM, [](int) {
        [[maybe_unused]] const ssize_t said =
            write(STDERR_FILENO, stallMessage, std::char_traits<char>::length(stallMessage));
        _exit(kStalled);
    });
    alarm(static_cast<unsigned>(limit.count()));
}

class StallAlarm : public testing::EmptyTestEventListener {
public:
    explicit StallAlarm(std::chrono::seconds limit) : limit_(limit) {}

    void OnTestStart(const testing::TestInfo& test) override {
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        endIfStalledAfter(limit_, name.c_str());
    }
    void OnTestEnd(const testing::TestInfo& /*test*/) override { alarm(0); }

private:
    const std::chrono::seconds limit_;
};

}  // namespace detail

/// From now on, a test of this program that still runs after `limit` ends the program with
/// `kStalled`, and says which test it was. Returns true, to initialise a constant with. The child
/// of a death test hears nothing of this, so it calls `endIfStalledAfter` itself.
inline bool failEveryTestThatStalls(std::chrono::seconds limit) {
    testing::UnitTest::GetInstance()->listeners().Append(new detail::StallAlarm(limit));
    return true;
}

/// Ends this process with `kStalled`, and says so, if it still runs after `limit`.
inline void endIfStalledAfter(std::chrono::seconds limit) {
    detail::endIfStalledAfter(limit, "the child process");
}

}  // namespace support
