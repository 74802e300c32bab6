#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/gui.h"
#include "host/instance.h"

struct _XDisplay;  // Xlib's macros clash with other headers, so its own stays out of this one.

namespace host {

/// A top-level X window with an instance's editor in it. The two keep the same size, whichever of
/// them the user resizes. For the main thread.
class EditorWindow {
public:
    /// Throws when there is no display.
    explicit EditorWindow(Instance& instance);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    Gui& gui() { return *gui_; }
    uintptr_t id() const { return window_; }

    /// Handles what has happened since the last call, without waiting. False once the user has
    /// asked to close the window.
    bool poll();
    /// As the user drags the window's border; the editor follows at the next `poll`.
    void resize(Size size);
    /// Lets the instance die first, with its editor open. Afterwards only the destructor may be
    /// called, and it closes just the window.
    void outliveInstance();

private:
    struct Disconnect {
        void operator()(_XDisplay* display) const;
    };

    void fitEditorInto(Size size);

    Instance& instance_;
    std::unique_ptr<_XDisplay, Disconnect> display_;
    unsigned long window_ = 0;
    unsigned long closeMessage_ = 0;
    std::atomic<Size> requestedSize_ = Size{};  ///< From the editor's thread; empty for none.
    std::optional<Gui> gui_;
    bool outlivesInstance_ = false;
};

}  // namespace host
