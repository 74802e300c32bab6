#include "ravok/clap/clap_client.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "ravok/clap/boundary.h"

namespace ravok {

namespace {

bool plugin_init(const clap_plugin_t* plugin) {
    HostCall(plugin)->init();
    return true;
}

void plugin_destroy(const clap_plugin_t* plugin) {
    DestroyFree()(HostCall(plugin).get());
}

bool plugin_activate(const clap_plugin_t* plugin, double sampleRate, uint32_t /*minFrames*/,
                     uint32_t maxFrames) {
    return HostCall(plugin)->activate(sampleRate, maxFrames);
}

void plugin_deactivate(const clap_plugin_t* /*plugin*/) {}

bool plugin_start_processing(const clap_plugin_t* /*plugin*/) {
    return true;
}

void plugin_stop_processing(const clap_plugin_t* /*plugin*/) {}

void plugin_reset(const clap_plugin_t* plugin) {
    HostCall(plugin)->clientReset();
}

int32_t plugin_process(const clap_plugin_t* plugin, const clap_process_t* block) {
    return HostCall(plugin)->process(*block);
}

const void* plugin_get_extension(const clap_plugin_t* plugin, const char* id) {
    return HostCall(plugin)->findExtension(hostText(id));
}

void plugin_on_main_thread(const clap_plugin_t* /*plugin*/) {}

uint32_t plugin_latency_get(const clap_plugin_t* plugin) {
    return HostCall(plugin)->latency();
}

uint32_t plugin_tail_get(const clap_plugin_t* plugin) {
    return HostCall(plugin)->tail();
}

constexpr clap_plugin_latency_t kLatencyExtension = {plugin_latency_get};
constexpr clap_plugin_tail_t kTailExtension = {plugin_tail_get};

/// A host block passes through the scratch buffers in pieces of at most this many frames, so that
/// a host may announce blocks of any length (up to 2^31 - 1 frames) without the plug-in reserving
/// memory for all of them.
constexpr int kMaxPieceFrames = 1 << 14;

/// The frames of one piece: a whole number of the client's sub-blocks, so that the pieces cut the
/// block only where the client cuts it anyway.
int pieceFramesFor(int maxFrames, int subBlockFrames) {
    const int piece =
        subBlockFrames > 0
            ? std::max(subBlockFrames, kMaxPieceFrames / subBlockFrames * subBlockFrames)
            : kMaxPieceFrames;
    return std::min(maxFrames, piece);
}

/// The largest int32 stands for a tail that never ends.
int tailInFrames(float seconds, double sampleRate) {
    constexpr double kEndless = std::numeric_limits<int32_t>::max();
    if (!std::isfinite(seconds)) return kEndless;
    return static_cast<int>(std::clamp(seconds * sampleRate + 0.5, 0.0, kEndless));
}

}  // namespace

CLAPClient::CLAPClient(Owned<Client> client, const clap_plugin_descriptor_t& descriptor,
                       const clap_host_t& host)
    : client_(std::move(client)),
      parameters_(*client_),
      inputEvents_(*client_, parameters_),
      outputEvents_(parameters_),
      host_(host, *client_, outputEvents_),
      ports_(*client_),
      state_(client_->presetBank(), host_),
      editor_(*client_, host_),
      plugin_{.desc = &descriptor,
              .plugin_data = this,
              .init = plugin_init,
              .destroy = plugin_destroy,
              .activate = plugin_activate,
              .deactivate = plugin_deactivate,
              .start_processing = plugin_start_processing,
              .stop_processing = plugin_stop_processing,
              .reset = plugin_reset,
              .process = plugin_process,
              .get_extension = plugin_get_extension,
              .on_main_thread = plugin_on_main_thread} {}

CLAPClient::~CLAPClient() {
    // An open window's threads call the client, and the client calls the host services.
    editor_.close();
    client_.reset();
}

void CLAPClient::init() {
    host_.findExtensions();
    client_->setHostCommand(host_);
    editor_.adaptTo(host_.getDAW());
}

bool CLAPClient::activate(double sampleRate, uint32_t maxFrames) {
    if (!fitsInt(maxFrames) || !std::isfinite(sampleRate) || sampleRate <= 0) return false;
    sampleRate_ = sampleRate;
    maxFrames_ = static_cast<int>(maxFrames);
    pieceFrames_ = pieceFramesFor(maxFrames_, client_->maxSubBlockFrames());
    inputEvents_.setSampleRate(sampleRate);
    resizeScratchBuffers();
    clientReset();

    // A host may answer either notice by restarting the plug-in, which activates it again: so each
    // tells only of a real change, or the two would call each other until the stack runs out.
    const int latency = client_->latencySamples(sampleRate);
    if (latency_.exchange(latency) != latency) host_.notifyLatencyChanged();
    const int tail = tailInFrames(client_->tailSizeInSeconds(), sampleRate);
    if (tail_.exchange(tail) != tail) tailChanged_ = true;  // only the audio thread may tell
    return true;
}

/// For the most channels, so that no later configuration makes the audio thread allocate.
void CLAPClient::resizeScratchBuffers() {
    inputs_.resize(client_->maxInputs(), pieceFrames_);
    outputs_.resize(client_->maxOutputs(), pieceFrames_);
}

const void* CLAPClient::findExtension(std::string_view id) const {
    const PluginInfo& info = client_->info();
    if (id == CLAP_EXT_PARAMS) return &CLAPParameters::kExtension;
    if (id == CLAP_EXT_AUDIO_PORTS) return &CLAPPorts::kAudioPortsExtension;
    if (id == CLAP_EXT_GUI && info.hasGUI) return &CLAPEditor::kExtension;
    if (id == CLAP_EXT_LATENCY) return &kLatencyExtension;
    if (id == CLAP_EXT_TAIL) return &kTailExtension;
    if (id == CLAP_EXT_STATE) return &CLAPState::kStateExtension;
    if (id == CLAP_EXT_PRESET_LOAD || id == CLAP_EXT_PRESET_LOAD_DRAFT) {
        return &CLAPState::kPresetLoadExtension;
    }
    if (id == CLAP_EXT_CONFIGURABLE_AUDIO_PORTS || id == CLAP_EXT_CONFIGURABLE_AUDIO_PORTS_DRAFT) {
        return &CLAPPorts::kConfigurationExtension;
    }
    if (id == CLAP_EXT_NOTE_PORTS && (info.receivesMIDI || info.sendsMIDI)) {
        return &CLAPPorts::kNotePortsExtension;
    }
    return nullptr;
}

void CLAPClient::clientReset() {
    if (!wasActivated()) return;
    const LegalIO channels = ports_.channels();
    client_->resetFromHost(sampleRate_, pieceFrames_, channels.numInputs, channels.numOutputs);
}

int32_t CLAPClient::process(const clap_process_t& block) {
    if (std::exchange(tailChanged_, false)) host_.notifyTailChanged();

    inputEvents_.processInputEvents(block.in_events);
    if (block.transport) inputEvents_.applyTransport(*block.transport);
    if (!canProcess(block)) return CLAP_PROCESS_ERROR;

    processAudio(block);

    if (block.out_events) {
        outputEvents_.processOutputEvents(*block.out_events);
        pushMidiEvents(client_->accumulatedOutputMidiMessages(), *block.out_events);
    }
    return CLAP_PROCESS_CONTINUE;
}

bool CLAPClient::canProcess(const clap_process_t& block) const {
    return wasActivated() && block.frames_count <= static_cast<uint32_t>(maxFrames_) &&
           ports_.fit(block);
}

void CLAPClient::processAudio(const clap_process_t& block) {
    const auto frames = static_cast<int>(block.frames_count);
    if (client_->info().sendsMIDI) client_->clearAccumulatedOutputMidiMessages();
    // A block without frames still reaches the client once.
    int done = 0;
    do {
        const int count = std::min(frames - done, pieceFrames_);
        processPiece(block, done, count);
        done += count;
    } while (done < frames);
    inputEvents_.advanceTime(frames);
}

void CLAPClient::processPiece(const clap_process_t& block, int firstFrame, int frames) {
    const LegalIO channels = ports_.channels();
    TimeInfo time = inputEvents_.timeInfo();
    time.timeInSamples += firstFrame;

    if (channels.numInputs > 0 && frames > 0) {
        inputs_.copyFrom(*block.audio_inputs, firstFrame, frames);
    }
    client_->processAudioFromHost(inputs_.first(channels.numInputs),
                                  outputs_.first(channels.numOutputs), frames, time);
    if (channels.numOutputs > 0 && frames > 0) {
        outputs_.copyTo(*block.audio_outputs, firstFrame, frames);
    }
}

void CLAPClient::flush(const clap_input_events_t* in, const clap_output_events_t* out) {
    inputEvents_.processInputEvents(in);
    if (out) outputEvents_.processOutputEvents(*out);
}

}  // namespace ravok
