#include "host/player.h"

#include <chrono>
#include <utility>

namespace host {

Player::Player(Instance& instance, Audio loop) {
    require(instance.activate(kSampleRate, kBlockFrames), "activation");
    thread_ = std::thread([this, &instance, audio = std::move(loop)] { play(instance, audio); });
}

Player::~Player() {
    stopping_ = true;
    thread_.join();
}

void Player::play(Instance& instance, const Audio& loop) const {
    const auto start = std::chrono::steady_clock::now();
    Audio block = silence(kBlockFrames, static_cast<int>(loop.size()));
    for (size_t played = 0; !stopping_; played += kBlockFrames) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(played / kSampleRate));
        for (size_t channel = 0; channel < loop.size(); ++channel) {
            for (size_t i = 0; i < kBlockFrames; ++i) {
                block[channel][i] = loop[channel][(played + i) % loop[channel].size()];
            }
        }
        instance.processBlock(block);
    }
}

}  // namespace host
