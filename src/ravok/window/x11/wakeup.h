#pragma once

#include <chrono>

namespace ravok {

/// A sleep that any other thread can cut short. A signal that finds no sleeper ends the next sleep.
/// In a process that has run out of descriptors, every sleep simply lasts its full time.
class Wakeup {
public:
    static constexpr int kNoDescriptor = -1;

    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void signal();

    /// Also ends when the descriptor `watched` has something to read.
    void sleepFor(std::chrono::nanoseconds limit, int watched = kNoDescriptor);

private:
    int descriptor_;
};

}  // namespace ravok
