#include "ravok/window/window.h"

#include "ravok/core/platform.h"
#include "ravok/window/window_systems.h"

namespace ravok {

Owned<IWindow> createWindow(WindowUsage usage, void* parent, IWindowListener& listener, int width,
                            int height) {
    if constexpr (kPlatform == Platform::macOS) {
        // A view has no event loop of its own, so it cannot be a top-level window.
        if (usage != WindowUsage::embeddedInHost) return nullptr;
        return createCocoaWindow(parent, listener, width, height);
    } else {
        return createX11Window(parent, listener, width, height);
    }
}

}  // namespace ravok
