#pragma once

#include <cstdint>
#include <optional>

#include "host/instance.h"

namespace host {

/// An instance's editor, embedded through the window system that it prefers: created on
/// construction and destroyed on destruction. A workstation goes on with `size`, `setParent` and
/// `show`; the editor's wishes arrive at `Services::onResizeRequest`.
class Gui {
public:
    explicit Gui(const Instance& instance);
    ~Gui() {
        if (plugin_) gui_.destroy(plugin_);
    }
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    /// `window` is an X window id, or the address of an NSView.
    bool setParent(uintptr_t window);
    bool show() { return gui_.show(plugin_); }
    bool hide() { return gui_.hide(plugin_); }

    Size size() const;
    bool setSize(Size size) { return gui_.set_size(plugin_, size.width, size.height); }
    /// The size that the editor would take when offered this one.
    std::optional<Size> adjustSize(Size size) const;
    bool canResize() const { return gui_.can_resize(plugin_); }
    clap_gui_resize_hints_t resizeHints() const;
    bool setScale(double scale) { return gui_.set_scale(plugin_, scale); }

    /// From now on calls nothing, not even `destroy`: the instance is about to die with its
    /// editor open, as some workstations let it.
    void forget() { plugin_ = nullptr; }

private:
    const clap_plugin_t* plugin_;
    const clap_plugin_gui_t& gui_;
    const char* api_ = nullptr;
};

}  // namespace host
