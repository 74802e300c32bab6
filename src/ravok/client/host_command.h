#pragma once

#include "ravok/client/daw.h"

namespace ravok {

/// What the client and its parameters may ask of the host, from the main thread or an editor's.
class IHostCommand {
public:
    virtual ~IHostCommand() = default;

    virtual void beginParamEdit(int index) = 0;
    virtual void paramAutomate(int index, float normalized) = 0;
    virtual void endParamEdit(int index) = 0;

    /// Asks the host to resize the window that holds the editor; true when it agrees.
    virtual bool requestResize(int width, int height) = 0;
    /// Tells the host that the editor has changed its size; true when the format can say so.
    virtual bool notifyResized() = 0;

    virtual DAW getDAW() = 0;
    virtual PluginFormat getPluginFormat() = 0;
};

}  // namespace ravok
