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

Audio bassLine(double sampleRate) {
    constexpr double kNoteSeconds = 0.25;
    constexpr double kDecaySeconds = 0.12;
    constexpr double kAmplitude = 0.7;
    std::vector<float> line;
    for (const double frequency : {110.0, 220.0, 110.0, 130.8, 110.0, 196.0, 164.8, 146.8}) {
        for (int i = 0; i < kNoteSeconds * sampleRate; ++i) {
            const double time = i / sampleRate;
            const double saw = 2 * std::fmod(frequency * time, 1.0) - 1;
            line.push_back(static_cast<float>(kAmplitude * std::exp(-time / kDecaySeconds) * saw));
        }
    }
    return {line, line};
}

double rmsDecibels(const Audio& audio) {
    double energy = 0;
    for (const double sample : audio.front()) energy += sample * sample;
    return 10 * std::log10(energy / static_cast<double>(audio.front().size()));
}

}  // namespace host
