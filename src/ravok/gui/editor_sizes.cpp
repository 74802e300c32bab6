#include "ravok/gui/editor_sizes.h"

#include <algorithm>

namespace ravok {

EditorSizes::EditorSizes(const SizeConstraints& constraints)
    : constraints_(constraints),
      window_(constraints.defaultSize()),
      desired_(constraints.defaultSize()),
      gui_(constraints.defaultSize()) {}

EditorSizes::Change EditorSizes::fitInto(GUISize window) {
    const GUISize gui = constraints_.getMaxSmallerValidSize(window);
    const Change change{firstResize_ || window != window_.load(), firstResize_ || gui != gui_};
    firstResize_ = false;
    window_.store(window);
    desired_.store(window);
    gui_ = gui;

    const int visibleWidth = std::min(gui.width, window.width);
    const int visibleHeight = std::min(gui.height, window.height);
    guiRectInWindow_ =
        Box::rectangle((window.width - visibleWidth) / 2, (window.height - visibleHeight) / 2,
                       visibleWidth, visibleHeight);
    return change;
}

}  // namespace ravok
