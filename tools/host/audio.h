#pragma once

#include <vector>

namespace host {

/// The samples of each channel; all are equally long.
using Audio = std::vector<std::vector<float>>;

Audio silence(int frames, int channels = 2);
/// The same tone on two channels.
Audio sine(int frames, double frequency, double sampleRate, double amplitude);
/// White noise on two unrelated channels; the same on every call.
Audio noise(int frames, double amplitude);
/// One bar of a plucked sawtooth bass line, on two channels.
Audio bassLine(double sampleRate);

/// The first channel's level, in decibels relative to a constant 1.
double rmsDecibels(const Audio& audio);

}  // namespace host
