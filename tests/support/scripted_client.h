#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ravok/client/client.h"
#include "ravok/client/params.h"

namespace support {

/// An editor without pixels, which takes any size in steps of 100 and counts its windows.
class FakeEditor : public ravok::IGraphics {
public:
    struct Opening {
        void* parent;
        ravok::GraphicsBackend backend;

        bool operator==(const Opening&) const = default;
    };

    ~FakeEditor() override { onDestroy(); }

    void* openUI(void* parent, void*, ravok::IClient&, ravok::GraphicsBackend backend) override;
    void closeUI() override;
    ravok::GUISize getGUISize() override { return size; }
    ravok::GUISize getDesiredGUISize() override { return size; }
    bool isResizeable() override { return true; }
    bool isResizeableHorizontally() override { return true; }
    bool isResizeableVertically() override { return false; }
    ravok::GUISize getMaxSmallerValidSize(ravok::GUISize offered) override;
    ravok::GUISize getNearestValidSize(ravok::GUISize offered) override { return offered; }
    bool nativeWindowResize(ravok::GUISize newSize) override;
    bool isAspectRatioPreserved() override { return true; }
    ravok::GUISize getPreservedAspectRatio() override { return {4, 3}; }
    bool hostKeyboardEvent(bool, int) override { return false; }

    ravok::GUISize size = {400, 300};
    bool hasDisplay = true;
    std::vector<Opening> openWindows;
    std::function<void()> onClose = [] {};
    std::function<void()> onDestroy = [] {};
};

/// What a `ScriptedClient` is to be.
struct Script {
    ravok::PluginInfo info = {.vendorName = "Vendor",
                              .pluginName = "Scripted",
                              .pluginHomepage = "https://example.org",
                              .publicVersion = {1, 2, 3},
                              .hasGUI = true,
                              .clapIdentifier = "vendor.scripted",
                              .clapPresetProviderIdentifier = "vendor.scripted.factory"};
    std::vector<ravok::LegalIO> legalIO = {{2, 2}};
    int maxFrames = 512;
    int latency = 0;
    float tailSeconds = 0;
};

/// A plug-in for testing the framework: it writes down what reaches it. It has a parameter of each
/// main kind, a text as extra state, and the presets "Default" and "Loud", which sets only the gain
/// to its maximum. Its output is its input with the channels in reverse order.
class ScriptedClient : public ravok::Client {
public:
    enum Index { kGain, kFrequency, kSteps, kShape, kSwitch, kOnlyChoice, kParameterCount };

    struct Reset {
        double sampleRate;
        int maxFrames;
        ravok::LegalIO channels;

        bool operator==(const Reset&) const = default;
    };

    struct SubBlock {
        int frames;
        int64_t timeInSamples;

        bool operator==(const SubBlock&) const = default;
    };

    explicit ScriptedClient(Script script = {});

    /// Makes it if need be.
    FakeEditor& editor() { return static_cast<FakeEditor&>(ensureGraphics()); }
    using Client::tryFeedGraphics;

    int latencySamples(double) const override { return script_.latency; }
    float tailSizeInSeconds() const override { return script_.tailSeconds; }
    void saveState(ravok::Vec<uint8_t>& state) override;
    /// Refuses the text "bad".
    bool loadState(std::span<const uint8_t> state) override;
    void enqueueMIDIFromHost(ravok::MidiMessage message) override;

    std::string extraState;
    std::vector<Reset> resets;
    std::vector<SubBlock> subBlocks;
    std::vector<ravok::MidiMessage> receivedMidi;
    ravok::TimeInfo lastTime;
    std::function<void()> onProcess = [] {};
    std::function<void()> onCreateGraphics = [] {};

private:
    ravok::PluginInfo buildPluginInfo() override { return script_.info; }
    ravok::Vec<ravok::LegalIO> buildLegalIO() override;
    ravok::Vec<ravok::Owned<ravok::Parameter>> buildParameters() override;
    int maxFramesInProcess() const override { return script_.maxFrames; }
    ravok::Vec<ravok::Preset> buildPresets() override;
    ravok::Owned<ravok::IGraphics> createGraphics() override;
    void reset(double sampleRate, int maxFrames, int numInputs, int numOutputs) override;
    void processAudio(ravok::InputChannels inputs, ravok::OutputChannels outputs, int frames,
                      ravok::TimeInfo time) override;

    Script script_;
};

}  // namespace support
