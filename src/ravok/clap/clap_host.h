#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "ravok/clap/abi/extensions.h"
#include "ravok/clap/events.h"
#include "ravok/client/client.h"
#include "ravok/client/host_command.h"

namespace ravok {

/// Where a preset lies, in the host's own words.
struct PresetAddress {
    uint32_t locationKind;
    const char* location;
    const char* loadKey;
};

/// The host as the client and the adapter see it. Whatever needs an extension that the host lacks
/// is silently left out. It holds no lock while it calls the host, which may thus call straight
/// back.
class CLAPHost final : public IHostCommand {
public:
    CLAPHost(const clap_host_t& host, const Client& client, CLAPOutputEvents& events)
        : host_(host), client_(client), events_(events) {}

    /// Called once, before any other thread knows this object.
    void findExtensions();

    // For the main thread or an editor's.

    void beginParamEdit(int index) override;
    /// Sends the parameter's present value, in the form that the host expects.
    void paramAutomate(int index, float normalized) override;
    void endParamEdit(int index) override;
    bool requestResize(int width, int height) override;
    bool notifyResized() override { return false; }
    DAW getDAW() override;
    PluginFormat getPluginFormat() override { return PluginFormat::clap; }
    void notifyRequestFlush() const;

    /// True for a call that the host makes from within `requestResize`, on the requesting thread.
    bool isAnsweringResizeRequest() const;

    // For the main thread.

    void notifyRequestParamRescan(uint32_t flags) const;
    bool notifyLatencyChanged() const;
    void notifyPresetLoaded(const PresetAddress& preset) const;
    void notifyPresetError(const PresetAddress& preset, int32_t osError, const char* message) const;

    /// For the audio thread only.
    bool notifyTailChanged() const;

private:
    template <class Extension>
    void find(const Extension*& extension, const char* id);
    void reportEdit(int index, void (CLAPOutputEvents::*enqueue)(const Parameter&));

    const clap_host_t& host_;
    const Client& client_;
    CLAPOutputEvents& events_;
    const clap_host_gui_t* gui_ = nullptr;
    const clap_host_latency_t* latency_ = nullptr;
    const clap_host_params_t* params_ = nullptr;
    const clap_host_tail_t* tail_ = nullptr;
    const clap_host_preset_load_t* presetLoad_ = nullptr;
    /// The thread that is inside the host's `request_resize`, if any.
    std::atomic<std::thread::id> resizingThread_;
};

}  // namespace ravok
