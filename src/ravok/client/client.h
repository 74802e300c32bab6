#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>

#include "ravok/client/graphics.h"
#include "ravok/client/host_command.h"
#include "ravok/client/midi.h"
#include "ravok/client/parameter.h"
#include "ravok/client/plugin_info.h"
#include "ravok/client/preset.h"
#include "ravok/core/function_ref.h"
#include "ravok/core/memory.h"
#include "ravok/core/mutex.h"
#include "ravok/core/vec.h"

namespace ravok {

/// The host's transport at the first frame of a block.
struct TimeInfo {
    double tempo = 120;  ///< beats per minute
    int64_t timeInSamples = 0;
    bool hostIsPlaying = false;
};

/// One pointer for each channel.
using InputChannels = std::span<const float* const>;
using OutputChannels = std::span<float* const>;

/// A plug-in, whatever its format: it owns the description, the parameters, the presets and the
/// editor, and cuts the host's blocks to the size that it can process. A plug-in derives from this
/// class and is made with `Client::create`; a format's adapter drives it.
///
/// Calls come on the host's main thread unless they say otherwise.
class Client : public IClient {
public:
    /// Constructs a plug-in, and then builds its parts through its overrides.
    template <class Plugin, class... Args>
    static Owned<Plugin> create(Args&&... args) {
        Owned<Plugin> plugin = mallocNew<Plugin>(std::forward<Args>(args)...);
        static_cast<Client&>(*plugin).initialize();
        return plugin;
    }

    ~Client() override;

    // What was built at creation; for any thread.

    const PluginInfo& info() const { return info_; }
    std::span<const LegalIO> legalIO() const { return legalIO_.span(); }
    int maxInputs() const { return static_cast<int>(subBlockInputs_.size()); }
    int maxOutputs() const { return static_cast<int>(subBlockOutputs_.size()); }
    /// The longest sub-block that the plug-in processes, or 0 when it takes any length.
    int maxSubBlockFrames() const { return maxSubBlockFrames_; }
    std::span<const Owned<Parameter>> params() const { return params_.span(); }
    /// Null for an index outside the list.
    Parameter* findParam(int64_t index) const;

    /// The parameter as the kind that it was built as; a wrong index or kind stops the process.
    template <class Kind = Parameter>
    Kind& param(int index) const {
        Kind* parameter = dynamic_cast<Kind*>(findParam(index));
        if (!parameter) fatal("no such parameter");
        return *parameter;
    }

    // State.

    PresetBank& presetBank() { return *presetBank_; }
    /// Audio or main thread. An index outside the list is ignored.
    void setParameterFromHost(int index, float normalized);
    /// State beyond the parameters: the first appends it, the second may refuse it.
    virtual void saveState(Vec<uint8_t>& /*state*/) {}
    virtual bool loadState(std::span<const uint8_t> /*state*/) { return true; }

    // The host, as editors' threads reach it too. `host` must outlive the client.

    void setHostCommand(IHostCommand& host) { host_ = &host; }
    IHostCommand* hostCommand() const { return host_; }
    bool requestResize(int width, int height) final;
    bool notifyResized() final;
    DAW getDAW() final;
    PluginFormat getPluginFormat() final;

    // The editor.

    /// Null until `ensureGraphics` has made it; from then on it lives as long as the client.
    IGraphics* graphics() const { return graphics_.get(); }
    IGraphics& ensureGraphics();

    // Audio.

    virtual int latencySamples(double sampleRate) const = 0;
    /// Infinity for a tail that never ends.
    virtual float tailSizeInSeconds() const = 0;
    /// Main or audio thread, but never during `processAudioFromHost`.
    void resetFromHost(double sampleRate, int maxFrames, int numInputs, int numOutputs);
    /// Audio thread. A host block may come in several calls, one after another.
    void processAudioFromHost(InputChannels inputs, OutputChannels outputs, int frames,
                              TimeInfo time, bool doNotSplit = false);

    // MIDI; for the audio thread, but for the last.

    /// Messages beyond `MidiQueue::kReservedMessages` since the last reset are dropped.
    virtual void enqueueMIDIFromHost(MidiMessage message);
    /// Starts a host block for a plug-in that sends MIDI: the offsets of what it sends count from
    /// here, across every call that processes that block.
    void clearAccumulatedOutputMidiMessages();
    /// What is to be sent for the block that has just been processed.
    std::span<const MidiMessage> accumulatedOutputMidiMessages() const { return midiOut_.span(); }
    /// From `processAudio`; the offset counts from the start of that sub-block.
    void sendMIDIMessage(MidiMessage message) { outgoingMidi_.enqueue(message); }
    /// From an editor's thread, and only in a plug-in that sends MIDI.
    void sendMIDIMessagesFromUI(std::span<const MidiMessage> messages);

protected:
    Client() = default;

    /// Audio thread: calls `feed` with the editor if there is one to be had without waiting.
    void tryFeedGraphics(FunctionRef<void(IGraphics&)> feed);

    /// "Default": every parameter at its default, and the extra state of a new plug-in.
    Preset makeDefaultPreset() const;

private:
    // Each of these five is called once, by `create`, in this order.
    virtual PluginInfo buildPluginInfo() = 0;
    virtual Vec<LegalIO> buildLegalIO() = 0;
    virtual Vec<Owned<Parameter>> buildParameters() = 0;
    /// The longest sub-block that `processAudio` takes, or 0 for any.
    virtual int maxFramesInProcess() const = 0;
    virtual Vec<Preset> buildPresets();

    virtual Owned<IGraphics> createGraphics() = 0;

    /// Prepares for sub-blocks of up to `maxFrames`. The host may repeat the last reset on the
    /// audio thread, where it should find its buffers large enough.
    virtual void reset(double sampleRate, int maxFrames, int numInputs, int numOutputs) = 0;
    virtual void processAudio(InputChannels inputs, OutputChannels outputs, int frames,
                              TimeInfo time) = 0;

    void initialize();
    void processSubBlock(InputChannels inputs, OutputChannels outputs, int firstFrame, int frames,
                         TimeInfo time);
    bool tryTakeGraphics();

    IHostCommand* host_ = nullptr;
    PluginInfo info_;
    Vec<LegalIO> legalIO_;
    Vec<Owned<Parameter>> params_;
    Vec<uint8_t> defaultExtraState_;
    Owned<PresetBank> presetBank_;

    int maxSubBlockFrames_ = 0;
    Vec<const float*> subBlockInputs_;
    Vec<float*> subBlockOutputs_;

    MidiQueue incomingMidi_;
    MidiQueue outgoingMidi_;
    Vec<MidiMessage> midiOut_;
    /// Frames of the host block processed so far.
    int hostBlockFrames_ = 0;
    UncheckedMutex uiMidiLock_;
    Vec<MidiMessage> uiMidi_;

    Owned<IGraphics> graphics_;
    /// Set while there is an editor that nobody is feeding or destroying.
    std::atomic<bool> graphicsAvailable_ = false;
};

}  // namespace ravok
