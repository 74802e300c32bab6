// Loads a CLAP effect, prints what it finds in it, and plays test tones through it.
// With --editor, shows its editor instead, while a bass line runs through it.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "host/editor_window.h"
#include "host/instance.h"
#include "host/player.h"
#include "host/presets.h"

namespace {

constexpr double kSampleRate = 48000;
constexpr int kToneFrames = 12000;
constexpr double kToneAmplitude = 0.1;
constexpr double kToneFrequencies[] = {100, 1000, 5000, 10000, 15000, 20000};

unsigned channelCount(const host::Instance& instance, bool isInput) {
    const auto port = instance.audioPort(isInput);
    return port ? port->channel_count : 0;
}

void printSummary(const host::Instance& instance) {
    const clap_plugin_descriptor_t& descriptor = *instance.plugin()->desc;
    std::printf("%s %s by %s (%s)\n", descriptor.name, descriptor.version, descriptor.vendor,
                descriptor.id);
    std::printf("%u channels in, %u out; latency %u and tail %u frames; %s editor\n",
                channelCount(instance, true), channelCount(instance, false), instance.latency(),
                instance.tail(), instance.offers(CLAP_EXT_GUI) ? "has an" : "no");
}

void printParameters(const host::Instance& instance) {
    std::printf("\nParameters\n");
    for (const clap_param_info_t& info : instance.parameters()) {
        std::printf("  %-14s %s\n", info.name, instance.text(info.id).c_str());
    }
}

void printPresets(const host::Module& module) {
    std::printf("\nPresets\n");
    const auto presets = host::PresetBrowser(module).list();
    host::require(presets.has_value(), "listing its presets");
    for (const host::ListedPreset& preset : *presets) std::printf("  %s\n", preset.name.c_str());
}

void printResponse(host::Instance& instance) {
    std::printf("\nGain of a tone at %.0f Hz sample rate\n", kSampleRate);
    for (const double frequency : kToneFrequencies) {
        const host::Audio tone = host::sine(kToneFrames, frequency, kSampleRate, kToneAmplitude);
        instance.render(tone);  // lets the plug-in settle
        const double gain = host::rmsDecibels(instance.render(tone)) - host::rmsDecibels(tone);
        host::require(std::isfinite(gain), "passing a tone");
        std::printf("  %5.0f Hz %+7.1f dB\n", frequency, gain);
    }
}

void printReport(const host::Module& module, host::Instance& instance) {
    host::require(instance.activate(kSampleRate), "activation");
    printSummary(instance);
    printParameters(instance);
    printPresets(module);
    printResponse(instance);
}

/// Returns when the user closes the window.
void showEditor([[maybe_unused]] host::Instance& instance) {
#ifdef HOST_HAS_EDITOR_WINDOW
    constexpr std::chrono::milliseconds kPollInterval{15};
    const host::Player player(instance, host::bassLine(host::Player::kSampleRate));
    host::EditorWindow window(instance);
    while (window.poll()) {
        instance.takeEvents();  // This host records no automation.
        std::this_thread::sleep_for(kPollInterval);
    }
#else
    throw std::runtime_error("only X11 windows can be opened");
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const bool wantsEditor = argc == 3 && std::string_view(argv[1]) == "--editor";
    if (argc != 2 && !wantsEditor) {
        std::fprintf(stderr, "Usage: ravok-host [--editor] <plug-in file>\n");
        return 2;
    }
    try {
        const host::Module module(std::filesystem::absolute(argv[argc - 1]));
        host::Instance instance(module);
        if (wantsEditor) {
            showEditor(instance);
        } else {
            printReport(module, instance);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ravok-host: %s\n", error.what());
        return 1;
    }
}
