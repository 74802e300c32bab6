#include "host/audio.h"

#include <cmath>
#include <numbers>
#include <random>

namespace host {

Audio silence(int frames, int channels) {
    return Audio(channels, std::vector<float>(frames));
}

Audio sine(int frames, double frequency, double sampleRate, double amplitude) {
    const double radiansPerFrame = 2 * std::numbers::pi * frequency / sampleRate;
    std::vector<float> tone(frames);
    for (int i = 0; i < frames; ++i) {
        tone[i] = static_cast<float>(amplitude * std::sin(radiansPerFrame * i));
    }
    return {tone, tone};
}

Audio noise(int frames, double amplitude) {
    std::mt19937 random;
    std::uniform_real_distribution<double> level(-amplitude, amplitude);
    Audio audio = silence(frames);
    for (std::vector<float>& channel : audio) {
        for (float& sample : channel) sample = static_cast<float>(level(random));
    }
    return audio;
}

double rmsDecibels(const Audio& audio) {
    double energy = 0;
    for (const double sample : audio.front()) energy += sample * sample;
    return 10 * std::log10(energy / static_cast<double>(audio.front().size()));
}

}  // namespace host
