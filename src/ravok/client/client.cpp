#include "ravok/client/client.h"

#include <algorithm>

namespace ravok {

void Client::initialize() {
    info_ = buildPluginInfo();
    legalIO_ = buildLegalIO();
    params_ = buildParameters();
    for (Owned<Parameter>& parameter : params_) parameter->client_ = this;
    maxSubBlockFrames_ = maxFramesInProcess();

    for (const LegalIO& io : legalIO_) {
        subBlockInputs_.resize(std::max(maxInputs(), io.numInputs));
        subBlockOutputs_.resize(std::max(maxOutputs(), io.numOutputs));
    }
    if (info_.sendsMIDI) {
        midiOut_.reserve(MidiQueue::kReservedMessages);
        uiMidiLock_.lazyThreadSafeInitialization();
    }

    saveState(defaultExtraState_);
    presetBank_ = mallocNew<PresetBank>(*this, buildPresets());
}

Client::~Client() {
    if (!graphics_) return;
    while (!tryTakeGraphics()) {
        // A feed is under way, and takes microseconds.
    }
    graphics_.reset();
}

Parameter* Client::findParam(int64_t index) const {
    return static_cast<uint64_t>(index) < params_.size() ? params_[index].get() : nullptr;
}

void Client::setParameterFromHost(int index, float normalized) {
    if (Parameter* parameter = findParam(index)) parameter->setFromHost(normalized);
}

Vec<Preset> Client::buildPresets() {
    Vec<Preset> presets;
    presets.pushBack(makeDefaultPreset());
    return presets;
}

Preset Client::makeDefaultPreset() const {
    Preset preset;
    preset.name = "Default";
    for (const Owned<Parameter>& parameter : params_) {
        preset.values.pushBack(static_cast<float>(parameter->getNormalizedDefault()));
    }
    preset.extraState.assign(defaultExtraState_);
    return preset;
}

bool Client::requestResize(int width, int height) {
    return host_ && host_->requestResize(width, height);
}

bool Client::notifyResized() {
    return host_ && host_->notifyResized();
}

DAW Client::getDAW() {
    return host_->getDAW();
}

PluginFormat Client::getPluginFormat() {
    return host_->getPluginFormat();
}

IGraphics& Client::ensureGraphics() {
    if (graphics_) return *graphics_;

    // Widgets start listening while they are still being built. Automation that arrives meanwhile
    // must not reach them before the whole editor stands.
    for (Owned<Parameter>& parameter : params_) parameter->listeners_.lock();
    graphics_ = createGraphics();
    for (Owned<Parameter>& parameter : params_) parameter->listeners_.unlock();

    graphicsAvailable_ = true;
    return *graphics_;
}

void Client::tryFeedGraphics(FunctionRef<void(IGraphics&)> feed) {
    if (!tryTakeGraphics()) return;
    feed(*graphics_);
    graphicsAvailable_ = true;
}

bool Client::tryTakeGraphics() {
    bool available = true;
    return graphicsAvailable_.compare_exchange_strong(available, false);
}

void Client::resetFromHost(double sampleRate, int maxFrames, int numInputs, int numOutputs) {
    incomingMidi_.reset();
    outgoingMidi_.reset();
    if (maxSubBlockFrames_ != 0) maxFrames = std::min(maxFrames, maxSubBlockFrames_);
    reset(sampleRate, maxFrames, numInputs, numOutputs);
}

void Client::processAudioFromHost(InputChannels inputs, OutputChannels outputs, int frames,
                                  TimeInfo time, bool doNotSplit) {
    if (doNotSplit || maxSubBlockFrames_ == 0) {
        processSubBlock(inputs, outputs, 0, frames, time);
        return;
    }
    for (int done = 0; done < frames;) {
        const int count = std::min(frames - done, maxSubBlockFrames_);
        processSubBlock(inputs, outputs, done, count, time);
        done += count;
    }
}

void Client::processSubBlock(InputChannels inputs, OutputChannels outputs, int firstFrame,
                             int frames, TimeInfo time) {
    for (size_t i = 0; i < inputs.size(); ++i) subBlockInputs_[i] = inputs[i] + firstFrame;
    for (size_t i = 0; i < outputs.size(); ++i) subBlockOutputs_[i] = outputs[i] + firstFrame;
    time.timeInSamples += firstFrame;

    processAudio({subBlockInputs_.data(), inputs.size()}, {subBlockOutputs_.data(), outputs.size()},
                 frames, time);
    if (info_.sendsMIDI) {
        outgoingMidi_.drain(frames, hostBlockFrames_, midiOut_);
        hostBlockFrames_ += frames;
    }
}

void Client::enqueueMIDIFromHost(MidiMessage message) {
    if (incomingMidi_.size() < MidiQueue::kReservedMessages) incomingMidi_.enqueue(message);
}

void Client::clearAccumulatedOutputMidiMessages() {
    midiOut_.clear();
    hostBlockFrames_ = 0;
    // While the editor is adding messages, they wait for the next block.
    if (const ScopedTryLock lock{uiMidiLock_}) {
        for (const MidiMessage& message : uiMidi_) outgoingMidi_.enqueue(message);
        uiMidi_.clear();
    }
}

void Client::sendMIDIMessagesFromUI(std::span<const MidiMessage> messages) {
    const ScopedLock lock(uiMidiLock_);
    uiMidi_.append(messages);
}

}  // namespace ravok
