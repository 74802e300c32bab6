#include "random_audio_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "support/wait.h"

namespace plugin {

bool keepsTheHostsMode() {
    volatile float tiny = 1e-30F;
    return std::fegetround() == kHostRounding && tiny * 1e-10F != 0;
}

std::map<uint32_t, Range> rangesOf(const host::Instance& instance) {
    std::map<uint32_t, Range> ranges;
    for (const clap_param_info_t& info : instance.parameters()) {
        ranges[info.id] = {info.min_value, info.max_value};
    }
    return ranges;
}

RandomAudioThread::RandomAudioThread(host::Instance& instance, std::map<uint32_t, Range> ranges,
                                     std::span<const uint32_t> automated, uint32_t maxFrames,
                                     Random::result_type seed)
    : ranges_(std::move(ranges)),
      automated_(automated),
      thread_([this, &instance, maxFrames, seed] { play(instance, maxFrames, seed); }) {}

RandomAudioThread::~RandomAudioThread() {
    stopping_ = true;
    thread_.join();
}

void RandomAudioThread::waitForBlock() const {
    const long target = blocks_ + 2;
    EXPECT_TRUE(support::waitUntil([&] { return blocks_ >= target || hasFailed_; }));
}

void RandomAudioThread::play(host::Instance& instance, uint32_t maxFrames,
                             Random::result_type seed) {
    std::fesetround(kHostRounding);
    Random random(seed);
    host::Audio input;
    host::Audio output;
    while (!stopping_ && !hasFailed_) {
        const uint32_t frames = oneIn(10, random) ? 0 : 1 + random() % maxFrames;
        fill(input, frames, random);
        automate(instance, frames, random);
        const bool isInPlace = oneIn(2, random);
        host::Audio& heard = isInPlace ? input : output;
        if (!isInPlace) output = host::Audio(2, std::vector<float>(frames, NAN));
        const int32_t status = instance.processBlock(input, [&](clap_process_t& block) {
            if (!isInPlace) redirect(block, output);
        });
        check(status == CLAP_PROCESS_CONTINUE, "a block was refused");
        check(keepsTheHostsMode(), "the floating-point mode changed in process");
        check(std::ranges::all_of(heard,
                                  [](const std::vector<float>& channel) {
                                      return std::ranges::all_of(
                                          channel, [](float x) { return std::isfinite(x); });
                                  }),
              "an output sample is not finite");
        ++blocks_;
    }
}

/// Noise at a random level, from silence and denormals to far beyond full scale.
void RandomAudioThread::fill(host::Audio& audio, uint32_t frames, Random& random) {
    constexpr float kLevels[] = {0, 1e-40F, 1e-3F, 0.5F, 1, 30};
    std::uniform_real_distribution<float> sample(-1, 1);
    const float level = anyOf(kLevels, random);
    audio.assign(2, std::vector<float>(frames));
    for (std::vector<float>& channel : audio) {
        for (float& x : channel) x = level * sample(random);
    }
}

void RandomAudioThread::automate(host::Instance& instance, uint32_t frames, Random& random) const {
    std::vector<uint32_t> times(random() % 5);
    for (uint32_t& time : times) time = frames > 0 ? random() % frames : 0;
    std::ranges::sort(times);
    for (const uint32_t time : times) {
        const uint32_t id = automated_[random() % automated_.size()];
        const Range range = ranges_.at(id);
        const double value = std::uniform_real_distribution(range.min, range.max)(random);
        instance.send(host::valueEvent(id, value, time));
    }
}

/// The output goes to buffers of its own, which start as NaN.
void RandomAudioThread::redirect(clap_process_t& block, host::Audio& output) {
    for (size_t c = 0; c < output.size(); ++c) outputChannels_[c] = output[c].data();
    outputBuffer_ = *block.audio_outputs;
    outputBuffer_.data32 = outputChannels_.data();
    block.audio_outputs = &outputBuffer_;
}

void RandomAudioThread::check(bool isRight, const char* fault) {
    if (isRight) return;
    ADD_FAILURE() << fault;
    hasFailed_ = true;
}

}  // namespace plugin
