#pragma once

#include "plugin/filter_client.h"
#include "ravok/gui/graphics.h"
#include "ravok/window/window_systems.h"
#include "support/macos/cocoa_host.h"
#include "support/test_client.h"

namespace plugin {

/// The plug-in as a host holds it, with the editor that it makes on first need.
struct EditorInstance {
    EditorInstance() { client->setHostCommand(host); }

    ravok::GUIGraphics& editor() {
        return static_cast<ravok::GUIGraphics&>(client->ensureGraphics());
    }

    /// Opens the editor in a Cocoa view inside the host's view, whatever the platform.
    void openIn(support::CocoaHost& mac) {
        editor().openWindow(*client, [&](ravok::IWindowListener& listener, ravok::GUISize size) {
            return ravok::createCocoaWindow(mac.parentView(), listener, size.width, size.height);
        });
    }

    support::RecordingHost host;
    ravok::Owned<RavokFilterClient> client = ravok::Client::create<RavokFilterClient>();
};

}  // namespace plugin
