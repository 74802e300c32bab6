#include "host/instance.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace host {

namespace {

constexpr size_t kMaxChannels = 8;
constexpr uint64_t kStreamStepBytes = 7;

const clap_plugin_t* createPlugin(const Module& module, const clap_host_t* host) {
    const clap_plugin_factory_t& factory = module.factory();
    const clap_plugin_t* plugin = factory.create_plugin(&factory, host, module.descriptor().id);
    require(plugin != nullptr, "create_plugin");
    require(plugin->init(plugin), "init");
    return plugin;
}

int64_t appendToBytes(const clap_ostream_t* stream, const void* data, uint64_t size) {
    const std::span piece(static_cast<const uint8_t*>(data), std::min(size, kStreamStepBytes));
    auto& bytes = *static_cast<Bytes*>(stream->ctx);
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    return std::ssize(piece);
}

/// Saved bytes as a host hands them out, a few at a time. A plug-in that is told again and again
/// that they have run out is stuck, so the host stops answering it, and says so.
struct StateReader {
    static constexpr int kMostReadsPastTheEnd = 1000;

    std::span<const uint8_t> rest;
    int readsPastTheEnd = 0;
};

int64_t takeFromSpan(const clap_istream_t* stream, void* data, uint64_t size) {
    auto& reader = *static_cast<StateReader*>(stream->ctx);
    if (reader.rest.empty() && ++reader.readsPastTheEnd > StateReader::kMostReadsPastTheEnd) {
        return -1;
    }
    const auto piece =
        reader.rest.first(std::min<uint64_t>({size, reader.rest.size(), kStreamStepBytes}));
    std::copy(piece.begin(), piece.end(), static_cast<uint8_t*>(data));
    reader.rest = reader.rest.subspan(piece.size());
    return std::ssize(piece);
}

}  // namespace

Instance::Instance(const Module& module, Options options)
    : services_(std::move(options)),
      plugin_(createPlugin(module, services_.record())),
      hasInput_(audioPort(true).has_value()) {}

Instance::~Instance() {
    deactivate();
    plugin_->destroy(plugin_);
}

bool Instance::activate(double sampleRate, uint32_t maxFrames) {
    deactivate();
    isActive_ = plugin_->activate(plugin_, sampleRate, 1, maxFrames);
    if (!isActive_) return false;
    maxFrames_ = maxFrames;
    return plugin_->start_processing(plugin_);
}

void Instance::deactivate() {
    if (!std::exchange(isActive_, false)) return;
    plugin_->stop_processing(plugin_);
    plugin_->deactivate(plugin_);
}

uint32_t Instance::latency() const {
    return extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY).get(plugin_);
}

uint32_t Instance::tail() const {
    return extension<clap_plugin_tail_t>(CLAP_EXT_TAIL).get(plugin_);
}

std::optional<clap_audio_port_info_t> Instance::audioPort(bool isInput) const {
    const auto& ports = extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
    if (ports.count(plugin_, isInput) == 0) return std::nullopt;
    clap_audio_port_info_t info{};
    require(ports.get(plugin_, 0, isInput, &info), "describing an audio port");
    return info;
}

int32_t Instance::processBlock(Audio& audio, const std::function<void(clap_process_t&)>& alter) {
    std::array<float*, kMaxChannels> channels{};
    for (size_t c = 0; c < audio.size(); ++c) channels.at(c) = audio[c].data();
    const clap_audio_buffer_t input = {channels.data(), nullptr,
                                       static_cast<uint32_t>(audio.size()), 0, 0};
    clap_audio_buffer_t output = input;

    clap_process_t block = {.steady_time = -1,
                            .frames_count = static_cast<uint32_t>(audio.front().size()),
                            .transport = nullptr,
                            .audio_inputs = hasInput_ ? &input : nullptr,
                            .audio_outputs = &output,
                            .audio_inputs_count = hasInput_ ? 1U : 0U,
                            .audio_outputs_count = 1,
                            .in_events = events_.nextInput(),
                            .out_events = events_.output()};
    if (alter) alter(block);
    return plugin_->process(plugin_, &block);
}

Audio Instance::render(Audio audio) {
    require(isActive_, "activation");
    const size_t frames = audio.front().size();
    Audio block(audio.size());
    for (size_t first = 0; first < frames; first += maxFrames_) {
        const size_t count = std::min<size_t>(maxFrames_, frames - first);
        for (size_t c = 0; c < audio.size(); ++c) {
            block[c].assign(&audio[c][first], &audio[c][first] + count);
        }
        require(processBlock(block) != CLAP_PROCESS_ERROR, "process");
        for (size_t c = 0; c < audio.size(); ++c) {
            std::copy(block[c].begin(), block[c].end(), &audio[c][first]);
        }
    }
    return audio;
}

void Instance::flush() {
    params().flush(plugin_, events_.nextInput(), events_.output());
}

std::vector<clap_param_info_t> Instance::parameters() const {
    std::vector<clap_param_info_t> infos(params().count(plugin_));
    for (uint32_t i = 0; i < infos.size(); ++i) {
        require(params().get_info(plugin_, i, &infos[i]), "get_info");
    }
    return infos;
}

double Instance::value(uint32_t id) const {
    double value = 0;
    require(params().get_value(plugin_, id, &value), "get_value");
    return value;
}

void Instance::setValue(uint32_t id, double value) {
    send(valueEvent(id, value));
    flush();
}

std::string Instance::valueToText(uint32_t id, double value) const {
    char text[256];
    require(params().value_to_text(plugin_, id, value, text, sizeof text), "value_to_text");
    return text;
}

std::optional<double> Instance::textToValue(uint32_t id, const std::string& text) const {
    double value = 0;
    if (!params().text_to_value(plugin_, id, text.c_str(), &value)) return std::nullopt;
    return value;
}

void Instance::setText(uint32_t id, const std::string& text) {
    const std::optional<double> value = textToValue(id, text);
    require(value.has_value(), "text_to_value");
    setValue(id, *value);
}

Bytes Instance::saveState() const {
    Bytes state;
    const clap_ostream_t stream = {&state, appendToBytes};
    require(extension<clap_plugin_state_t>(CLAP_EXT_STATE).save(plugin_, &stream), "saving");
    return state;
}

bool Instance::loadState(const Bytes& state) {
    StateReader reader{state};
    const clap_istream_t stream = {&reader, takeFromSpan};
    const bool loaded = extension<clap_plugin_state_t>(CLAP_EXT_STATE).load(plugin_, &stream);
    require(reader.readsPastTheEnd <= StateReader::kMostReadsPastTheEnd,
            "reading past the end of its state");
    return loaded;
}

bool Instance::loadPreset(const char* key, uint32_t kind) {
    return extension<clap_plugin_preset_load_t>(CLAP_EXT_PRESET_LOAD)
        .from_location(plugin_, kind, nullptr, key);
}

const clap_plugin_params_t& Instance::params() const {
    return extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
}

}  // namespace host
