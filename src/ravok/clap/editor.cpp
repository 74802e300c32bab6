#include "ravok/clap/editor.h"

#include <optional>

#include "ravok/clap/boundary.h"
#include "ravok/clap/clap_client.h"
#include "ravok/core/platform.h"

namespace ravok {

namespace {

constexpr bool kIsMac = kPlatform == Platform::macOS;
constexpr const char* kWindowApi = kIsMac ? CLAP_WINDOW_API_COCOA : CLAP_WINDOW_API_X11;
constexpr GraphicsBackend kBackend = kIsMac ? GraphicsBackend::cocoa : GraphicsBackend::x11;

bool isSupported(std::string_view api, bool isFloating) {
    return !isFloating && api == kWindowApi;
}

std::optional<GUISize> sizeFromHost(uint32_t width, uint32_t height) {
    if (!fitsInt(width) || !fitsInt(height)) return std::nullopt;
    return GUISize{static_cast<int>(width), static_cast<int>(height)};
}

bool sizeToHost(GUISize size, uint32_t& width, uint32_t& height) {
    if (size.width < 0 || size.height < 0) return false;
    width = size.width;
    height = size.height;
    return true;
}

}  // namespace

/// The editor, under the lock, for the length of one question about its size.
///
/// A question that comes from within the editor's own resize request goes without the lock: the
/// main thread may be holding it while it closes the window and waits for this very thread.
class CLAPEditor::SizeAccess {
public:
    explicit SizeAccess(CLAPEditor& editor) : client_(editor.client_) {
        if (!editor.host_.isAnsweringResizeRequest()) lock_.emplace(editor.lock_);
    }

    IGraphics* operator->() const { return &client_.ensureGraphics(); }

private:
    Client& client_;
    std::optional<ScopedLock<UncheckedMutex>> lock_;
};

void CLAPEditor::adaptTo(DAW daw) {
    openAtSetParent_ = !kIsMac && daw == DAW::bitwig;
}

bool CLAPEditor::create(std::string_view api, bool isFloating) {
    const ScopedLock lock(lock_);
    if (!isSupported(api, isFloating)) return false;
    backend_ = kBackend;
    return true;
}

bool CLAPEditor::setParent(void* parent) {
    const ScopedLock lock(lock_);
    parent_ = parent;
    return !openAtSetParent_ || show();
}

bool CLAPEditor::show() {
    const ScopedLock lock(lock_);
    if (!isOpen_) {
        isOpen_ = client_.ensureGraphics().openUI(parent_, nullptr, client_, backend_) != nullptr;
    }
    return isOpen_;
}

void CLAPEditor::close() {
    const ScopedLock lock(lock_);
    if (IGraphics* graphics = client_.graphics()) graphics->closeUI();
    isOpen_ = false;
}

bool CLAPEditor::getSize(uint32_t& width, uint32_t& height) {
    return sizeToHost(SizeAccess(*this)->getGUISize(), width, height);
}

bool CLAPEditor::canResize() {
    return SizeAccess(*this)->isResizeable();
}

clap_gui_resize_hints_t CLAPEditor::resizeHints() {
    const SizeAccess graphics(*this);
    const GUISize ratio = graphics->getPreservedAspectRatio();
    return {.can_resize_horizontally = graphics->isResizeableHorizontally(),
            .can_resize_vertically = graphics->isResizeableVertically(),
            .preserve_aspect_ratio = graphics->isAspectRatioPreserved(),
            .aspect_ratio_width = static_cast<uint32_t>(ratio.width),
            .aspect_ratio_height = static_cast<uint32_t>(ratio.height)};
}

bool CLAPEditor::adjustSize(uint32_t& width, uint32_t& height) {
    const std::optional<GUISize> size = sizeFromHost(width, height);
    return size && sizeToHost(SizeAccess(*this)->getMaxSmallerValidSize(*size), width, height);
}

bool CLAPEditor::setSize(uint32_t width, uint32_t height) {
    const std::optional<GUISize> size = sizeFromHost(width, height);
    return size && SizeAccess(*this)->nativeWindowResize(*size);
}

namespace {

bool plugin_gui_is_api_supported(const clap_plugin_t* /*plugin*/, const char* api,
                                 bool isFloating) {
    return isSupported(hostText(api), isFloating);
}

bool plugin_gui_get_preferred_api(const clap_plugin_t* /*plugin*/, const char** api,
                                  bool* isFloating) {
    *api = kWindowApi;
    *isFloating = false;
    return true;
}

bool plugin_gui_create(const clap_plugin_t* plugin, const char* api, bool isFloating) {
    return HostCall(plugin)->editor().create(hostText(api), isFloating);
}

void plugin_gui_destroy(const clap_plugin_t* plugin) {
    HostCall(plugin)->editor().close();
}

/// The editor has scales of its own, which the user chooses by resizing it.
bool plugin_gui_set_scale(const clap_plugin_t* /*plugin*/, double /*scale*/) {
    return true;
}

bool plugin_gui_get_size(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) {
    return HostCall(plugin)->editor().getSize(*width, *height);
}

bool plugin_gui_can_resize(const clap_plugin_t* plugin) {
    return HostCall(plugin)->editor().canResize();
}

bool plugin_gui_get_resize_hints(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints) {
    *hints = HostCall(plugin)->editor().resizeHints();
    return true;
}

bool plugin_gui_adjust_size(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) {
    return HostCall(plugin)->editor().adjustSize(*width, *height);
}

bool plugin_gui_set_size(const clap_plugin_t* plugin, uint32_t width, uint32_t height) {
    return HostCall(plugin)->editor().setSize(width, height);
}

bool plugin_gui_set_parent(const clap_plugin_t* plugin, const clap_window_t* window) {
    return HostCall(plugin)->editor().setParent(window->ptr);
}

bool plugin_gui_set_transient(const clap_plugin_t* /*plugin*/, const clap_window_t* /*window*/) {
    return false;
}

void plugin_gui_suggest_title(const clap_plugin_t* /*plugin*/, const char* /*title*/) {}

bool plugin_gui_show(const clap_plugin_t* plugin) {
    return HostCall(plugin)->editor().show();
}

bool plugin_gui_hide(const clap_plugin_t* plugin) {
    HostCall(plugin)->editor().close();
    return true;
}

}  // namespace

constinit const clap_plugin_gui_t CLAPEditor::kExtension = {
    .is_api_supported = plugin_gui_is_api_supported,
    .get_preferred_api = plugin_gui_get_preferred_api,
    .create = plugin_gui_create,
    .destroy = plugin_gui_destroy,
    .set_scale = plugin_gui_set_scale,
    .get_size = plugin_gui_get_size,
    .can_resize = plugin_gui_can_resize,
    .get_resize_hints = plugin_gui_get_resize_hints,
    .adjust_size = plugin_gui_adjust_size,
    .set_size = plugin_gui_set_size,
    .set_parent = plugin_gui_set_parent,
    .set_transient = plugin_gui_set_transient,
    .suggest_title = plugin_gui_suggest_title,
    .show = plugin_gui_show,
    .hide = plugin_gui_hide,
};

}  // namespace ravok
