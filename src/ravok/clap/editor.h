#pragma once

#include <cstdint>
#include <string_view>

#include "ravok/clap/abi/extensions.h"
#include "ravok/clap/clap_host.h"
#include "ravok/client/client.h"
#include "ravok/core/mutex.h"

namespace ravok {

/// "clap.gui": embeds the client's editor in a window of the host's. The editor is made when it is
/// first needed and then stays; hiding or destroying only closes its window.
///
/// For the main thread. Some hosts also ask for and set the size from within the editor's own
/// resize request, on the editor's thread.
class CLAPEditor {
public:
    static const clap_plugin_gui_t kExtension;

    CLAPEditor(Client& client, const CLAPHost& host) : client_(client), host_(host) {}

    void adaptTo(DAW daw);

    bool create(std::string_view api, bool isFloating);
    /// These two answer false when a window should have opened and did not.
    bool setParent(void* parent);
    bool show();
    void close();

    bool getSize(uint32_t& width, uint32_t& height);
    bool canResize();
    clap_gui_resize_hints_t resizeHints();
    bool adjustSize(uint32_t& width, uint32_t& height);
    bool setSize(uint32_t width, uint32_t height);

private:
    class SizeAccess;

    Client& client_;
    const CLAPHost& host_;
    UncheckedMutex lock_;
    GraphicsBackend backend_ = GraphicsBackend::platformDefault;
    void* parent_ = nullptr;
    bool openAtSetParent_ = false;
    bool isOpen_ = false;
};

}  // namespace ravok
