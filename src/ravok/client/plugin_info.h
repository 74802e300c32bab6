#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace ravok {

enum class PluginCategory : int32_t {
    effectAnalysis,
    effectDelay,
    effectDistortion,
    effectDynamics,
    effectEqualizer,
    effectUtility,
    effectModulation,
    effectPitch,
    effectReverb,
    effectOther,
    instrumentDrums,
    instrumentSampler,
    instrumentSynthesizer,
    instrumentOther,
};

struct PluginVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

/// What a plug-in says about itself. It is fixed at build time: the texts are literals.
struct PluginInfo {
    std::string_view vendorName{};
    std::array<char, 4> vendorUniqueID{};
    std::string_view vendorSupportEmail{};
    std::string_view pluginName{};
    std::string_view pluginHomepage{};
    std::array<char, 4> pluginUniqueID{};
    PluginVersion publicVersion{};
    bool hasGUI = false;
    bool isSynth = false;
    bool receivesMIDI = false;
    bool sendsMIDI = false;
    PluginCategory category = PluginCategory::effectOther;
    std::string_view vstBundleIdentifier{};
    std::string_view auBundleIdentifier{};
    std::string_view aaxBundleIdentifier{};
    std::string_view clapIdentifier{};
    std::string_view clapPresetProviderIdentifier{};
};

/// A channel configuration that a plug-in accepts.
struct LegalIO {
    int numInputs = 0;
    int numOutputs = 0;

    bool operator==(const LegalIO&) const = default;
};

}  // namespace ravok
