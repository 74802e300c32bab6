#include "host/gui.h"

namespace host {

Gui::Gui(const Instance& instance)
    : plugin_(instance.plugin()), gui_(instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI)) {
    bool isFloating = true;
    require(gui_.get_preferred_api(plugin_, &api_, &isFloating), "get_preferred_api");
    require(gui_.is_api_supported(plugin_, api_, isFloating), "is_api_supported");
    require(gui_.create(plugin_, api_, isFloating), "creating the editor");
}

bool Gui::setParent(uintptr_t window) {
    const clap_window_t parent = {api_, reinterpret_cast<void*>(window)};
    return gui_.set_parent(plugin_, &parent);
}

Size Gui::size() const {
    Size size;
    require(gui_.get_size(plugin_, &size.width, &size.height), "get_size");
    return size;
}

std::optional<Size> Gui::adjustSize(Size size) const {
    if (!gui_.adjust_size(plugin_, &size.width, &size.height)) return std::nullopt;
    return size;
}

clap_gui_resize_hints_t Gui::resizeHints() const {
    clap_gui_resize_hints_t hints{};
    require(gui_.get_resize_hints(plugin_, &hints), "get_resize_hints");
    return hints;
}

}  // namespace host
