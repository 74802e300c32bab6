#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ravok/core/mutex.h"

namespace plugin {

/// Hands a short text from the thread that formats it to the thread that draws it.
/// Either side holds the lock only for the copy, so audio never waits for glyphs.
class SharedText {
public:
    static constexpr size_t kReservedLength = 64;

    SharedText() {
        text_.reserve(kReservedLength);
        snapshot_.reserve(kReservedLength);
    }

    /// Any thread; allocates only beyond the reserved length.
    void set(std::string_view text) {
        const ravok::ScopedLock lock(lock_);
        text_ = text;
    }

    /// The drawing thread. The copy is valid until the next call.
    std::string_view snapshot() {
        const ravok::ScopedLock lock(lock_);
        snapshot_ = text_;
        return snapshot_;
    }

private:
    ravok::UncheckedMutex lock_{ravok::CreateNow{}};
    std::string text_;
    std::string snapshot_;
};

}  // namespace plugin
