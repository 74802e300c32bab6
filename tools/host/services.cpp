#include "host/services.h"

#include <utility>

namespace host {

using Host = const clap_host_t*;
using std::to_string;

const clap_host_gui_t Services::kGui = {
    .resize_hints_changed = [](Host host) { of(host).log("resize_hints_changed"); },
    .request_resize =
        [](Host host, uint32_t width, uint32_t height) {
            of(host).log("request_resize " + to_string(width) + " " + to_string(height));
            return of(host).onResizeRequest({width, height});
        },
    .request_show = [](Host) { return false; },
    .request_hide = [](Host) { return false; },
    .closed = [](Host host, bool) { of(host).log("closed"); },
};

const clap_host_latency_t Services::kLatency = {
    .changed =
        [](Host host) {
            of(host).log("latency changed");
            of(host).onLatencyChange();
        },
};

const clap_host_params_t Services::kParams = {
    .rescan = [](Host host, uint32_t flags) { of(host).log("rescan " + to_string(flags)); },
    .clear = [](Host host, uint32_t id, uint32_t) { of(host).log("clear " + to_string(id)); },
    .request_flush =
        [](Host host) {
            ++of(host).flushRequests;
            of(host).onFlushRequest();
        },
};

const clap_host_tail_t Services::kTail = {
    .changed = [](Host host) { ++of(host).tailChanges; },
};

const clap_host_preset_load_t Services::kPresetLoad = {
    .on_error =
        [](Host host, uint32_t, const char*, const char*, int32_t osError, const char* message) {
            of(host).log("preset error " + to_string(osError) + ": " + message);
        },
    .loaded = [](Host host, uint32_t, const char*,
                 const char* key) { of(host).log(std::string("preset loaded ") + key); },
};

Services::Services(Options options)
    : options_(std::move(options)),
      record_{.clap_version = CLAP_VERSION,
              .host_data = this,
              .name = options_.name.c_str(),
              .vendor = "Oskelin",
              .url = "",
              .version = "1.0.0",
              .get_extension = [](Host host, const char* id) { return of(host).findExtension(id); },
              .request_restart = [](Host host) { of(host).log("request_restart"); },
              .request_process = [](Host host) { of(host).log("request_process"); },
              .request_callback = [](Host host) { of(host).log("request_callback"); }} {}

std::vector<std::string> Services::takeLog() {
    const std::lock_guard lock(mutex_);
    return std::exchange(log_, {});
}

Services& Services::of(Host record) {
    return *static_cast<Services*>(record->host_data);
}

const void* Services::findExtension(const std::string& id) {
    log("get_extension " + id);
    if (!options_.extensions.contains(id)) return nullptr;
    if (id == CLAP_EXT_GUI) return &kGui;
    if (id == CLAP_EXT_LATENCY) return &kLatency;
    if (id == CLAP_EXT_PARAMS) return &kParams;
    if (id == CLAP_EXT_TAIL) return &kTail;
    if (id == CLAP_EXT_PRESET_LOAD || id == CLAP_EXT_PRESET_LOAD_DRAFT) return &kPresetLoad;
    return nullptr;
}

void Services::log(std::string call) {
    const std::lock_guard lock(mutex_);
    log_.push_back(std::move(call));
}

}  // namespace host
