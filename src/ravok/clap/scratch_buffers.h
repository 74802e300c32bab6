#pragma once

#include <algorithm>
#include <span>

#include "ravok/clap/abi/plugin.h"
#include "ravok/core/vec.h"

namespace ravok {

/// The adapter's own copy of one port's audio. Through these the client's inputs and outputs are
/// always apart, also when the host processes in place. They may hold only a piece of a host block.
class ScratchBuffers {
public:
    /// Allocates only for more than ever before.
    void resize(int channels, int maxFrames) {
        samples_.resize(static_cast<size_t>(channels) * maxFrames);
        channels_.resize(channels);
        for (size_t c = 0; c < channels_.size(); ++c)
            channels_[c] = samples_.data() + c * maxFrames;
    }

    std::span<float* const> first(int channels) const { return channels_.span().first(channels); }

    /// The host's frames from `firstFrame` on, to the start of these buffers.
    void copyFrom(const clap_audio_buffer_t& port, int firstFrame, int frames) {
        for (uint32_t c = 0; c < port.channel_count; ++c) {
            std::copy_n(port.data32[c] + firstFrame, frames, channels_[c]);
        }
    }

    void copyTo(const clap_audio_buffer_t& port, int firstFrame, int frames) const {
        for (uint32_t c = 0; c < port.channel_count; ++c) {
            std::copy_n(channels_[c], frames, port.data32[c] + firstFrame);
        }
    }

private:
    Vec<float> samples_;
    Vec<float*> channels_;
};

}  // namespace ravok
