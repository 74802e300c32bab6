#pragma once

#include <span>

#include "plugin/dsp/filter_engine.h"
#include "ravok/client/client.h"

namespace plugin {

/// The plug-in itself: its description and parameters, and the link from those to the engine and
/// the editor.
class RavokFilterClient final : public ravok::Client {
public:
    int latencySamples(double /*sampleRate*/) const override { return 0; }
    float tailSizeInSeconds() const override { return kTailSeconds; }

private:
    static constexpr float kTailSeconds = 0.8F;
    /// Parameters are read once for each sub-block, so this is also the grain of automation.
    static constexpr int kMaxSubBlockFrames = 512;

    ravok::PluginInfo buildPluginInfo() override;
    ravok::Vec<ravok::LegalIO> buildLegalIO() override;
    ravok::Vec<ravok::Owned<ravok::Parameter>> buildParameters() override;
    int maxFramesInProcess() const override { return kMaxSubBlockFrames; }
    ravok::Owned<ravok::IGraphics> createGraphics() override;

    void reset(double sampleRate, int maxFrames, int numInputs, int numOutputs) override;
    void processAudio(ravok::InputChannels inputs, ravok::OutputChannels outputs, int frames,
                      ravok::TimeInfo time) override;

    FilterSettings read_ui_parameters() const;
    void feedMeters(std::span<const float> output);

    FilterEngine engine_;
    float sampleRate_ = 0;
};

}  // namespace plugin
