#pragma once

#include <cstdint>

#include "ravok/client/daw.h"

// The two faces that the client and its editor show to each other.

namespace ravok {

/// The client as the editor sees it. Each call goes on to the host's `IHostCommand`.
class IClient {
public:
    virtual ~IClient() = default;

    virtual bool requestResize(int width, int height) = 0;
    virtual bool notifyResized() = 0;
    virtual DAW getDAW() = 0;
    virtual PluginFormat getPluginFormat() = 0;
};

/// The window system in which an editor is asked to open.
enum class GraphicsBackend : int32_t { platformDefault = 0, win32 = 1, cocoa = 2, x11 = 3 };

/// In pixels.
struct GUISize {
    int width = 0;
    int height = 0;

    bool operator==(const GUISize&) const = default;
};

/// The editor as the client and the format adapter see it. Called on the host's main thread.
/// The editor outlives its window, which may open and close any number of times.
class IGraphics {
public:
    virtual ~IGraphics() = default;

    /// Opens the window inside `parent`; never called while it is open.
    /// Returns the new window's system handle, or null when none could be opened.
    virtual void* openUI(void* parent, void* controlInfo, IClient& client,
                         GraphicsBackend backend) = 0;
    /// Harmless when no window is open.
    virtual void closeUI() = 0;

    virtual GUISize getGUISize() = 0;
    virtual GUISize getDesiredGUISize() = 0;

    virtual bool isResizeable() = 0;
    virtual bool isResizeableHorizontally() = 0;
    virtual bool isResizeableVertically() = 0;

    /// The largest allowed size that fits inside `size`.
    virtual GUISize getMaxSmallerValidSize(GUISize size) = 0;
    virtual GUISize getNearestValidSize(GUISize size) = 0;
    /// Asks the window to take a size that the host has chosen.
    virtual bool nativeWindowResize(GUISize size) = 0;

    virtual bool isAspectRatioPreserved() = 0;
    virtual GUISize getPreservedAspectRatio() = 0;

    /// A key that the host passes on; true when the editor used it.
    virtual bool hostKeyboardEvent(bool pressed, int key) = 0;
};

}  // namespace ravok
