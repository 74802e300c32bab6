#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/audio.h"
#include "host/events.h"
#include "host/module.h"
#include "host/require.h"
#include "host/services.h"
#include "ravok/clap/abi/extensions.h"
#include "ravok/clap/abi/preset_discovery.h"

namespace host {

using Bytes = std::vector<uint8_t>;

/// One initialised plug-in. As in a workstation, one thread at a time may process, flush or reset
/// while another makes the remaining calls.
class Instance {
public:
    explicit Instance(const Module& module, Options options = {});
    ~Instance();

    Services& services() { return services_; }

    // For whatever the methods below do not cover.

    const clap_plugin_t* plugin() const { return plugin_; }
    bool offers(const char* id) const { return plugin_->get_extension(plugin_, id) != nullptr; }
    template <class Extension>
    const Extension& extension(const char* id) const {
        return required<Extension>(plugin_->get_extension(plugin_, id), id);
    }

    // Audio.

    /// Also starts processing, and first deactivates an instance that is active.
    bool activate(double sampleRate = 48000, uint32_t maxFrames = 512);
    void deactivate();
    void reset() { plugin_->reset(plugin_); }
    uint32_t latency() const;
    uint32_t tail() const;
    /// Nothing when that side has no port.
    std::optional<clap_audio_port_info_t> audioPort(bool isInput) const;

    /// One `process` call, in place and without allocating; returns its status. `alter` may change
    /// the call first.
    int32_t processBlock(Audio& audio, const std::function<void(clap_process_t&)>& alter = {});
    /// Processes audio of any length, in blocks of the activated size.
    Audio render(Audio audio);

    // Events. The first three are for any thread.

    /// The event goes to the plug-in with the next block or flush.
    void send(const Event& event) { events_.send(event); }
    /// What the plug-in has sent since the last call of either.
    std::vector<Event> takeEvents() { return events_.takeReceived(); }
    std::vector<Edit> takeEdits() { return editsAmong(takeEvents()); }
    void flush();

    // Parameters.

    /// Reads every description, after which a plug-in may give values in another form.
    std::vector<clap_param_info_t> parameters() const;
    double value(uint32_t id) const;
    /// Sends the value and flushes.
    void setValue(uint32_t id, double value);
    std::string valueToText(uint32_t id, double value) const;
    std::optional<double> textToValue(uint32_t id, const std::string& text) const;
    /// The same two as the user sees and types them, as in "440.00 hz".
    std::string text(uint32_t id) const { return valueToText(id, value(id)); }
    void setText(uint32_t id, const std::string& text);

    // State. The streams move only a few bytes at a time, as a host's may.

    Bytes saveState() const;
    bool loadState(const Bytes& state);
    bool loadPreset(const char* key, uint32_t kind = CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN);

private:
    const clap_plugin_params_t& params() const;

    Services services_;
    EventExchange events_;
    const clap_plugin_t* plugin_;
    bool isActive_ = false;
    uint32_t maxFrames_ = 0;
    bool hasInput_;
};

}  // namespace host
