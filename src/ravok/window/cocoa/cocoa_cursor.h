#pragma once

#include <optional>

#include "ravok/window/input.h"

namespace ravok {

/// One window's use of the cursor. The stack of shapes and the count of hides belong to the whole
/// host, so this keeps at most one of each, and takes both back when it is destroyed.
class CocoaCursor {
public:
    CocoaCursor() = default;
    ~CocoaCursor();
    CocoaCursor(const CocoaCursor&) = delete;
    CocoaCursor& operator=(const CocoaCursor&) = delete;

    /// Does nothing when `cursor` is the one that was set last.
    void setMouseCursor(MouseCursor cursor);

    /// For when others may have changed the shape: the next one is applied in any case.
    void forgetCurrent() { currentCursor_.reset(); }

private:
    void setHidden(bool hidden);

    std::optional<MouseCursor> currentCursor_ = MouseCursor::standard;
    bool isHidden_ = false;
    bool hasPushed_ = false;
};

}  // namespace ravok
