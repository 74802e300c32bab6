#include "host/editor_window.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace host {

void EditorWindow::Disconnect::operator()(Display* display) const {
    XCloseDisplay(display);
}

EditorWindow::EditorWindow(Instance& instance)
    : instance_(instance), display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("cannot open the X display");
    Display* display = display_.get();
    const Size size = gui_.emplace(instance).size();

    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, size.width,
                                  size.height, 0, 0, 0);
    closeMessage_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window_, &closeMessage_, 1);
    XStoreName(display, window_, instance.plugin()->desc->name);
    XSelectInput(display, window_, StructureNotifyMask);
    XMapRaised(display, window_);
    XSync(display, False);  // The editor has a connection of its own, and must find the window.

    instance.services().onResizeRequest = [this](Size wanted) {
        requestedSize_ = wanted;
        return true;
    };
    require(gui_->setParent(window_) && gui_->show(), "showing the editor");
}

EditorWindow::~EditorWindow() {
    gui_.reset();
    if (!outlivesInstance_) instance_.services().onResizeRequest = [](Size) { return false; };
}

bool EditorWindow::poll() {
    Display* display = display_.get();
    if (const Size wanted = requestedSize_.exchange({}); wanted != Size{}) {
        XResizeWindow(display, window_, wanted.width, wanted.height);
        XSync(display, False);
    }

    std::optional<Size> newSize;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ConfigureNotify) {
            newSize = {static_cast<uint32_t>(event.xconfigure.width),
                       static_cast<uint32_t>(event.xconfigure.height)};
        } else if (event.type == ClientMessage &&
                   static_cast<Atom>(event.xclient.data.l[0]) == closeMessage_) {
            return false;
        }
    }
    // A wish that has come meanwhile makes this size out of date.
    if (newSize && requestedSize_.load() == Size{}) fitEditorInto(*newSize);
    return true;
}

void EditorWindow::resize(Size size) {
    XResizeWindow(display_.get(), window_, size.width, size.height);
    XSync(display_.get(), False);
}

void EditorWindow::outliveInstance() {
    gui_->forget();
    outlivesInstance_ = true;
}

void EditorWindow::fitEditorInto(Size size) {
    // Even at the size that the editor reports: it may still be taking an earlier one.
    if (const std::optional<Size> fitting = gui_->adjustSize(size)) gui_->setSize(*fitting);
}

}  // namespace host
