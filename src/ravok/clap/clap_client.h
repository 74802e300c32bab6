#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "ravok/clap/abi/plugin.h"
#include "ravok/clap/clap_host.h"
#include "ravok/clap/editor.h"
#include "ravok/clap/events.h"
#include "ravok/clap/parameters.h"
#include "ravok/clap/ports.h"
#include "ravok/clap/scratch_buffers.h"
#include "ravok/clap/state.h"
#include "ravok/client/client.h"
#include "ravok/cpu/fp_control.h"

namespace ravok {

/// One instance as a CLAP host sees it: the adapter around a client. It runs the life cycle and the
/// audio itself, and has a member for each group of extensions.
///
/// The host never activates or destroys it while the audio thread is inside. That thread neither
/// allocates nor waits for a lock here.
class CLAPClient {
public:
    /// Calls nothing on the host.
    CLAPClient(Owned<Client> client, const clap_plugin_descriptor_t& descriptor,
               const clap_host_t& host);
    ~CLAPClient();

    const clap_plugin_t* get_clap_plugin() const { return &plugin_; }

    // For the main thread.

    void init();
    bool activate(double sampleRate, uint32_t maxFrames);
    const void* findExtension(std::string_view id) const;

    CLAPParameters& parameters() { return parameters_; }
    CLAPPorts& ports() { return ports_; }
    CLAPState& state() { return state_; }
    CLAPEditor& editor() { return editor_; }

    // For the audio thread.

    void clientReset();
    int32_t process(const clap_process_t& block);
    /// Exchanges events without audio; on the main thread while the instance is not active.
    void flush(const clap_input_events_t* in, const clap_output_events_t* out);

    // In frames, as of the last activation; for either thread.

    int latency() const { return latency_; }
    int tail() const { return tail_; }

private:
    bool wasActivated() const { return sampleRate_ > 0; }
    void resizeScratchBuffers();
    bool canProcess(const clap_process_t& block) const;
    void processAudio(const clap_process_t& block);
    void processPiece(const clap_process_t& block, int firstFrame, int frames);

    Owned<Client> client_;
    CLAPParameters parameters_;
    CLAPInputEvents inputEvents_;
    CLAPOutputEvents outputEvents_;
    CLAPHost host_;
    CLAPPorts ports_;
    CLAPState state_;
    CLAPEditor editor_;
    clap_plugin_t plugin_;

    double sampleRate_ = 0;
    int maxFrames_ = 0;
    /// What the scratch buffers hold and the client is reset for; at most `maxFrames_`.
    int pieceFrames_ = 0;
    std::atomic<int> latency_ = 0;
    std::atomic<int> tail_ = 0;
    bool tailChanged_ = false;
    ScratchBuffers inputs_;
    ScratchBuffers outputs_;
};

/// The way from a C callback to its instance: `HostCall(plugin)->process(block)`.
/// Until the end of that expression the thread runs in the plug-in's floating-point mode.
class HostCall {
public:
    explicit HostCall(const clap_plugin_t* plugin)
        : adapter_(static_cast<CLAPClient*>(plugin->plugin_data)) {}

    CLAPClient* get() const { return adapter_; }
    CLAPClient* operator->() const { return adapter_; }

private:
    FloatingPointGuard guard_;
    CLAPClient* adapter_;
};

}  // namespace ravok
