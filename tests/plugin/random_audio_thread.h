#pragma once

#include <array>
#include <atomic>
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <thread>

#include "host/instance.h"

// The audio side of the stress test, and the random choices that both of its sides make.

namespace plugin {

using Random = std::mt19937;

/// The host's own floating-point mode, which no plug-in call may change: rounding upward, and
/// denormals kept.
inline constexpr int kHostRounding = FE_UPWARD;

bool keepsTheHostsMode();

template <class Item, size_t count>
const Item& anyOf(const Item (&items)[count], Random& random) {
    return items[random() % count];
}

inline bool oneIn(unsigned chances, Random& random) {
    return random() % chances == 0;
}

struct Range {
    double min;
    double max;
};

std::map<uint32_t, Range> rangesOf(const host::Instance& instance);

/// Plays random blocks through an active instance on a thread of its own, with automation of the
/// parameters `automated`, in place or not, and checks every output sample and the thread's
/// floating-point mode.
class RandomAudioThread {
public:
    RandomAudioThread(host::Instance& instance, std::map<uint32_t, Range> ranges,
                      std::span<const uint32_t> automated, uint32_t maxFrames,
                      Random::result_type seed);
    ~RandomAudioThread();
    RandomAudioThread(const RandomAudioThread&) = delete;
    RandomAudioThread& operator=(const RandomAudioThread&) = delete;

    /// Returns when a whole block has been processed that began after this call, or the thread
    /// has stopped at a fault.
    void waitForBlock() const;

private:
    void play(host::Instance& instance, uint32_t maxFrames, Random::result_type seed);
    static void fill(host::Audio& audio, uint32_t frames, Random& random);
    void automate(host::Instance& instance, uint32_t frames, Random& random) const;
    void redirect(clap_process_t& block, host::Audio& output);
    void check(bool isRight, const char* fault);

    const std::map<uint32_t, Range> ranges_;
    const std::span<const uint32_t> automated_;
    std::array<float*, 2> outputChannels_{};
    clap_audio_buffer_t outputBuffer_{};
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> hasFailed_ = false;
    std::atomic<long> blocks_ = 0;
    std::thread thread_;
};

}  // namespace plugin
