#include "plugin/filter_client.h"

#include <array>
#include <cmath>
#include <string_view>

#include "plugin/gui/filter_gui.h"
#include "plugin/parameters/parameter_index.h"
#include "ravok/client/params.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr std::string_view kOversamplingLabels[] = {"RAW_X0", "BURN_x2", "WARM_x4"};
constexpr std::array kOversamplingFactors{1, 2, 4, FilterEngine::kMaxOversampling};

constexpr std::string_view kStageLabels[] = {"LP24"};
constexpr std::array kStageMakeUpGains{6.0F, 8.0F, 8.0F, 8.0F};

constexpr std::string_view kResonanceLabels[] = {"SOFT", "SWEET", "LUSH", "HYPE", "GRITTY"};
constexpr std::array kResonanceAmounts{0.5F, 1.0F, 1.5F, 2.0F, 2.75F};

/// Ladder passes for each sample, with Mode off and on.
constexpr std::array kModePasses{4, 2};

Owned<Parameter> makeGainParameter(int index, std::string_view name) {
    return mallocNew<GainParameter>(index, name, /*maximumDb=*/24, /*initialDb=*/0, /*shape=*/2);
}

float decibelsToGain(float decibels) {
    constexpr float kLn10Over20 = 0.115129255F;
    return std::exp(decibels * kLn10Over20);
}

}  // namespace

PluginInfo RavokFilterClient::buildPluginInfo() {
    return {.vendorName = "Oskelin",
            .vendorUniqueID = {'O', 's', 'k', 'l'},
            .vendorSupportEmail = "support@oskelin.example",
            .pluginName = "Ravok-Filter-Free",
            .pluginHomepage = "https://oskelin.example/ravok-filter-free",
            .pluginUniqueID = {'Q', 'Z', 'T', 'X'},
            .publicVersion = {2, 0, 0},
            .hasGUI = true,
            .category = PluginCategory::effectDynamics,
            .vstBundleIdentifier = "oskelin.vst.Ravok-Filter-Free",
            .auBundleIdentifier = "oskelin.audiounit.Ravok-Filter-Free",
            .aaxBundleIdentifier = "oskelin.aax.Ravok-Filter-Free",
            .clapIdentifier = "oskelin.Ravok-Filter-Free",
            .clapPresetProviderIdentifier = "oskelin.Ravok-Filter-Free.factory"};
}

Vec<LegalIO> RavokFilterClient::buildLegalIO() {
    Vec<LegalIO> configurations;
    configurations.pushBack({.numInputs = 2, .numOutputs = 2});
    return configurations;
}

Vec<Owned<Parameter>> RavokFilterClient::buildParameters() {
    // The numbers are minimum, maximum and default, or the default choice.
    Vec<Owned<Parameter>> list;
    list.pushBack(makeGainParameter(kInputGain, "Input gain"));
    list.pushBack(mallocNew<EnumParameter>(kOversampling, "Oversampling", kOversamplingLabels, 2));
    list.pushBack(mallocNew<BoolParameter>(kMode, "Mode", "", false));
    list.pushBack(mallocNew<EnumParameter>(kStage, "Stage", kStageLabels, 0));
    list.pushBack(mallocNew<LinearFloatParameter>(kCutoff, "Cutoff", "hz", 300, 12050, 12050));
    list.pushBack(mallocNew<EnumParameter>(kResonance, "Resonance", kResonanceLabels, 2));
    list.pushBack(mallocNew<LinearFloatParameter>(kMix, "Mix", "%", 0, 100, 100));
    list.pushBack(makeGainParameter(kOutputGain, "Output gain"));
    return list;
}

Owned<IGraphics> RavokFilterClient::createGraphics() {
    return GUIGraphics::create<RavokFilterGUI>(*this);
}

void RavokFilterClient::reset(double sampleRate, int maxFrames, int /*numInputs*/,
                              int /*numOutputs*/) {
    sampleRate_ = static_cast<float>(sampleRate);
    engine_.reset(sampleRate, maxFrames);
}

void RavokFilterClient::processAudio(InputChannels inputs, OutputChannels outputs, int frames,
                                     TimeInfo /*time*/) {
    const FilterEngine::Inputs in{std::span(inputs[0], frames), std::span(inputs[1], frames)};
    const FilterEngine::Outputs out{std::span(outputs[0], frames), std::span(outputs[1], frames)};
    engine_.process(in, out, read_ui_parameters());
    feedMeters(out[0]);
}

void RavokFilterClient::feedMeters(std::span<const float> output) {
    tryFeedGraphics([&](IGraphics& graphics) {
        auto& editor = static_cast<RavokFilterGUI&>(graphics);
        editor.sendinputBargraphLinearValueToUI(engine_.inputLevel(), sampleRate_);
        editor.sendoutputBargraphLinearValueToUI(output, sampleRate_);
        editor.sendAudioInputSignalLevelToUI(engine_.inputLevel());
        editor.sendAudioOutputSignalLevelToUI(output);
    });
}

FilterSettings RavokFilterClient::read_ui_parameters() const {
    const auto value = [this](ParameterIndex index) {
        return static_cast<float>(params()[index]->getPlain());
    };
    const auto choice = [&](ParameterIndex index) { return static_cast<int>(value(index)); };
    const int stage = choice(kStage);
    return {.inputGain = decibelsToGain(value(kInputGain)),
            .oversampling = kOversamplingFactors[choice(kOversampling)],
            .ladder = {.cutoffHz = value(kCutoff),
                       .resonance = kResonanceAmounts[choice(kResonance)],
                       .passes = kModePasses[choice(kMode)],
                       .tappedStage = stage},
            .makeUpGain = kStageMakeUpGains[stage],
            .mix = value(kMix) / 100,
            .outputGain = decibelsToGain(value(kOutputGain))};
}

}  // namespace plugin
