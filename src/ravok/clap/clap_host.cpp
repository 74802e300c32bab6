#include "ravok/clap/clap_host.h"

#include "ravok/clap/boundary.h"
#include "ravok/client/text.h"

namespace ravok {

namespace {

constexpr size_t kHostNameSize = 128;

}  // namespace

template <class Extension>
void CLAPHost::find(const Extension*& extension, const char* id) {
    extension = static_cast<const Extension*>(host_.get_extension(&host_, id));
}

void CLAPHost::findExtensions() {
    find(gui_, CLAP_EXT_GUI);
    find(latency_, CLAP_EXT_LATENCY);
    find(params_, CLAP_EXT_PARAMS);
    find(tail_, CLAP_EXT_TAIL);
    find(presetLoad_, CLAP_EXT_PRESET_LOAD);
    if (!presetLoad_) find(presetLoad_, CLAP_EXT_PRESET_LOAD_DRAFT);
}

void CLAPHost::beginParamEdit(int index) {
    reportEdit(index, &CLAPOutputEvents::enqueueParamBeginEdit);
}

void CLAPHost::paramAutomate(int index, float /*normalized*/) {
    reportEdit(index, &CLAPOutputEvents::enqueueParamChange);
}

void CLAPHost::endParamEdit(int index) {
    reportEdit(index, &CLAPOutputEvents::enqueueParamEndEdit);
}

void CLAPHost::reportEdit(int index, void (CLAPOutputEvents::*enqueue)(const Parameter&)) {
    const Parameter* parameter = client_.findParam(index);
    if (!parameter) return;
    (events_.*enqueue)(*parameter);
    notifyRequestFlush();
}

bool CLAPHost::requestResize(int width, int height) {
    if (!gui_ || width < 0 || height < 0) return false;
    std::thread::id nobody;
    const bool outermost =
        resizingThread_.compare_exchange_strong(nobody, std::this_thread::get_id());
    const bool accepted = gui_->request_resize(&host_, width, height);
    if (outermost) resizingThread_ = std::thread::id();
    return accepted;
}

bool CLAPHost::isAnsweringResizeRequest() const {
    return resizingThread_ == std::this_thread::get_id();
}

DAW CLAPHost::getDAW() {
    char name[kHostNameSize] = {};
    copyText(hostText(host_.name), name);
    for (char& letter : name) {
        if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
    }
    return identifyDAW(name);
}

void CLAPHost::notifyRequestFlush() const {
    if (params_) params_->request_flush(&host_);
}

void CLAPHost::notifyRequestParamRescan(uint32_t flags) const {
    if (params_) params_->rescan(&host_, flags);
}

bool CLAPHost::notifyLatencyChanged() const {
    if (latency_) latency_->changed(&host_);
    return latency_ != nullptr;
}

bool CLAPHost::notifyTailChanged() const {
    if (tail_) tail_->changed(&host_);
    return tail_ != nullptr;
}

void CLAPHost::notifyPresetLoaded(const PresetAddress& preset) const {
    if (!presetLoad_) return;
    presetLoad_->loaded(&host_, preset.locationKind, preset.location, preset.loadKey);
}

void CLAPHost::notifyPresetError(const PresetAddress& preset, int32_t osError,
                                 const char* message) const {
    if (!presetLoad_) return;
    presetLoad_->on_error(&host_, preset.locationKind, preset.location, preset.loadKey, osError,
                          message);
}

}  // namespace ravok
