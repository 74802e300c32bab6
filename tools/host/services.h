#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ravok/clap/abi/extensions.h"

namespace host {

/// In pixels. Aligned as one word, so that `std::atomic<Size>` is lock-free with every compiler.
struct alignas(uint64_t) Size {
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const Size&) const = default;
};

/// What kind of workstation to be.
struct Options {
    std::string name = "Ravok host";
    std::set<std::string> extensions = {CLAP_EXT_GUI, CLAP_EXT_LATENCY, CLAP_EXT_PARAMS,
                                        CLAP_EXT_TAIL, CLAP_EXT_PRESET_LOAD};
};

/// All that a plug-in can call on its host. It counts or writes down each call, on any thread.
class Services {
public:
    explicit Services(Options options);

    const clap_host_t* record() const { return &record_; }

    /// The calls since the last time that are not counted below, in order, as in
    /// "get_extension clap.gui", "rescan 1", "request_resize 800 600" or "preset loaded 0".
    std::vector<std::string> takeLog();

    std::atomic<int> flushRequests = 0;
    std::atomic<int> tailChanges = 0;

    // These run on the plug-in's calling thread. Set them before the editor opens.

    std::function<bool(Size)> onResizeRequest = [](Size) { return true; };
    std::function<void()> onFlushRequest = [] {};
    /// Some workstations restart the plug-in here.
    std::function<void()> onLatencyChange = [] {};

private:
    static Services& of(const clap_host_t* record);
    const void* findExtension(const std::string& id);
    void log(std::string call);

    static const clap_host_gui_t kGui;
    static const clap_host_latency_t kLatency;
    static const clap_host_params_t kParams;
    static const clap_host_tail_t kTail;
    static const clap_host_preset_load_t kPresetLoad;

    Options options_;
    clap_host_t record_;
    std::mutex mutex_;
    std::vector<std::string> log_;
};

}  // namespace host
