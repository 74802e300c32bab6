#pragma once

#include <atomic>
#include <thread>
#include <utility>

#include "host/instance.h"

namespace host {

/// For its lifetime, plays one block through an active instance again and again on a thread of its
/// own. Events that are sent meanwhile go with the next block.
class AudioThread {
public:
    AudioThread(Instance& instance, Audio block)
        : thread_([this, &instance, input = std::move(block)] { play(instance, input); }) {}

    ~AudioThread() {
        stopping_ = true;
        thread_.join();
    }

    /// Returns when a whole block has been processed that began after this call.
    void waitForBlock() const {
        for (const long target = blocks_ + 2; blocks_ < target;) std::this_thread::yield();
    }

private:
    void play(Instance& instance, const Audio& input) {
        for (Audio block; !stopping_; ++blocks_) {
            block = input;
            require(instance.processBlock(block) != CLAP_PROCESS_ERROR, "process");
            std::this_thread::yield();
        }
    }

    std::atomic<bool> stopping_ = false;
    std::atomic<long> blocks_ = 0;
    std::thread thread_;
};

}  // namespace host
