#pragma once

#include <atomic>
#include <thread>

#include "host/instance.h"

namespace host {

/// For its lifetime, plays a loop through an instance on a thread of its own, at the pace of a
/// sound card. The output goes nowhere.
class Player {
public:
    static constexpr double kSampleRate = 48000;
    static constexpr int kBlockFrames = 256;

    /// Activates the instance.
    Player(Instance& instance, Audio loop);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

private:
    void play(Instance& instance, const Audio& loop) const;

    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace host
