#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

#include "ravok/gui/size_constraints.h"
#include "ravok/math/box.h"

namespace ravok {

constexpr Box boundsOf(GUISize size) {
    return {0, 0, size.width, size.height};
}

/// The three sizes of an editor. The host chooses the window's; the GUI is laid out at the largest
/// valid size that fits in it, and is centred there.
///
/// The host's main thread asks for the window size and the desired size at any time. All else
/// belongs to the window's threads, and changes only while neither input nor a draw is under way.
class EditorSizes {
public:
    struct Change {
        bool window;
        bool gui;
    };

    explicit EditorSizes(const SizeConstraints& constraints);

    const SizeConstraints& constraints() const { return constraints_; }
    GUISize window() const { return window_.load(); }
    GUISize gui() const { return gui_; }

    /// The window size, except while a resize is being proposed to the host.
    GUISize desired() const { return desired_.load(); }
    void setDesired(GUISize size) { desired_.store(size); }

    /// The part of the window that shows the GUI. A window that is too small cuts the GUI off at
    /// the right and the bottom.
    Box guiRectInWindow() const { return guiRectInWindow_; }

    /// Takes the window's new size. The first call reports that everything changed.
    Change fitInto(GUISize window);

private:
    /// Width and height in one word, so that no reader sees half of a resize.
    class AtomicSize {
    public:
        explicit AtomicSize(GUISize size) { store(size); }
        GUISize load() const { return std::bit_cast<GUISize>(bits_.load()); }
        void store(GUISize size) { bits_ = std::bit_cast<uint64_t>(size); }

    private:
        std::atomic<uint64_t> bits_;
    };

    const SizeConstraints constraints_;
    AtomicSize window_;
    AtomicSize desired_;
    GUISize gui_;
    Box guiRectInWindow_;
    bool firstResize_ = true;
};

}  // namespace ravok
