#include "support/scripted_client.h"

#include <algorithm>
#include <utility>

namespace support {

using namespace ravok;

void* FakeEditor::openUI(void* parent, void*, IClient&, GraphicsBackend backend) {
    if (!hasDisplay) return nullptr;
    openWindows.push_back({parent, backend});
    return this;
}

void FakeEditor::closeUI() {
    onClose();
    if (!openWindows.empty()) openWindows.pop_back();
}

GUISize FakeEditor::getMaxSmallerValidSize(GUISize offered) {
    return {offered.width / 100 * 100, offered.height / 100 * 100};
}

bool FakeEditor::nativeWindowResize(GUISize newSize) {
    if (!openWindows.empty()) size = newSize;
    return size == newSize;
}

ScriptedClient::ScriptedClient(Script script) : script_(std::move(script)) {}

void ScriptedClient::saveState(Vec<uint8_t>& state) {
    for (const char letter : extraState) state.pushBack(letter);
}

bool ScriptedClient::loadState(std::span<const uint8_t> state) {
    const std::string text(state.begin(), state.end());
    if (text == "bad") return false;
    extraState = text;
    return true;
}

void ScriptedClient::enqueueMIDIFromHost(MidiMessage message) {
    receivedMidi.push_back(message);
    Client::enqueueMIDIFromHost(message);
}

Vec<LegalIO> ScriptedClient::buildLegalIO() {
    Vec<LegalIO> legal;
    legal.assign(script_.legalIO);
    return legal;
}

Vec<Owned<Parameter>> ScriptedClient::buildParameters() {
    constexpr std::string_view kShapes[] = {"sine", "saw", "square"};
    constexpr std::string_view kOneLabel[] = {"only"};
    Vec<Owned<Parameter>> list;
    list.pushBack(mallocNew<GainParameter>(kGain, "Gain", 24, 0, 2));
    list.pushBack(mallocNew<LinearFloatParameter>(kFrequency, "Frequency", "hz", 100, 500, 200));
    list.pushBack(mallocNew<IntegerParameter>(kSteps, "Steps", "", -2, 6, 2))->nonAutomatable();
    list.pushBack(mallocNew<EnumParameter>(kShape, "Shape", kShapes, 1));
    list.pushBack(mallocNew<BoolParameter>(kSwitch, "Switch", "", true));
    list.pushBack(mallocNew<EnumParameter>(kOnlyChoice, "Only choice", kOneLabel, 0));
    return list;
}

Vec<Preset> ScriptedClient::buildPresets() {
    Vec<Preset> presets;
    presets.pushBack(makeDefaultPreset());
    presets.pushBack({"Loud", {}, {}}).values.pushBack(1);
    return presets;
}

Owned<IGraphics> ScriptedClient::createGraphics() {
    onCreateGraphics();
    return mallocNew<FakeEditor>();
}

void ScriptedClient::reset(double sampleRate, int maxFrames, int numInputs, int numOutputs) {
    resets.push_back({sampleRate, maxFrames, {numInputs, numOutputs}});
}

void ScriptedClient::processAudio(InputChannels inputs, OutputChannels outputs, int frames,
                                  TimeInfo time) {
    subBlocks.push_back({frames, time.timeInSamples});
    lastTime = time;
    for (size_t c = 0; c < std::min(inputs.size(), outputs.size()); ++c) {
        std::copy_n(inputs[inputs.size() - 1 - c], frames, outputs[c]);
    }
    onProcess();
}

}  // namespace support
