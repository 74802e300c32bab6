// Measures the plug-in's gain over frequency at a few settings, through its CLAP face alone, and
// prints one line for each tone: the curve's name, the frequency in Hz and the gain in dB.
// plot.py draws the figure in the README from that table.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "host/instance.h"
#include "plugin/parameters/parameter_index.h"

namespace {

constexpr double kSampleRate = 48000;
constexpr double kAmplitude = 0.05;  // -26 dBFS: quiet enough that the ladder barely saturates
constexpr int kSettleFrames = 9600;
constexpr int kMeasureFrames = 24000;
constexpr double kLowestHz = 20;
constexpr double kHighestHz = 20000;
constexpr int kTonesPerOctave = 8;
constexpr double kCutoffMinimumHz = 300;  // Cutoff is linear from here
constexpr double kCutoffMaximumHz = 12050;

struct Setting {
    const char* name;
    double cutoffHz;
    int resonance;  // 0 "SOFT" to 4 "GRITTY"
    bool mode;
    int oversampling = 2;  // 0 "RAW_X0" to 2 "WARM_x4"
};

constexpr Setting kSettings[] = {
    {"Cutoff 300 Hz", 300, 2, false},     {"Cutoff 1 kHz", 1000, 2, false},
    {"Cutoff 4 kHz", 4000, 2, false},     {"Cutoff 12.05 kHz", 12050, 2, false},
    {"1 kHz, SOFT", 1000, 0, false},      {"1 kHz, GRITTY", 1000, 4, false},
    {"1 kHz, Mode on", 1000, 2, true},    {"1 kHz, BURN_x2", 1000, 2, false, 1},
    {"1 kHz, RAW_X0", 1000, 2, false, 0},
};

/// Once a host has read the descriptions, Cutoff travels normalised and the choices as they are.
void measure(host::Instance& instance, const Setting& setting) {
    instance.setValue(plugin::kCutoff, (setting.cutoffHz - kCutoffMinimumHz) /
                                           (kCutoffMaximumHz - kCutoffMinimumHz));
    instance.setValue(plugin::kResonance, setting.resonance);
    instance.setValue(plugin::kMode, setting.mode ? 1 : 0);
    instance.setValue(plugin::kOversampling, setting.oversampling);
    const int toneCount = static_cast<int>(std::log2(kHighestHz / kLowestHz) * kTonesPerOctave);
    for (int i = 0; i <= toneCount; ++i) {
        const double frequency = kLowestHz * std::exp2(static_cast<double>(i) / kTonesPerOctave);
        instance.render(host::sine(kSettleFrames, frequency, kSampleRate, kAmplitude));
        const host::Audio tone = host::sine(kMeasureFrames, frequency, kSampleRate, kAmplitude);
        const double gain = host::rmsDecibels(instance.render(tone)) - host::rmsDecibels(tone);
        std::printf("%s\t%.2f\t%.3f\n", setting.name, frequency, gain);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: ravok-response <plug-in file>\n");
        return 2;
    }
    try {
        const host::Module module(std::filesystem::absolute(argv[1]).string());
        host::Instance instance(module);
        instance.parameters();
        host::require(instance.activate(kSampleRate), "activation");
        for (const Setting& setting : kSettings) measure(instance, setting);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ravok-response: %s\n", error.what());
        return 1;
    }
}
