#pragma once

#include "ravok/macos/shared_lib_loader.h"

namespace ravok::macos {

/// Cocoa is an umbrella: it gives the Objective-C runtime, Foundation and AppKit.
class CocoaLoader final : public SharedLibLoader {
public:
    constexpr CocoaLoader() : SharedLibLoader("/System/Library/Frameworks/Cocoa.framework/Cocoa") {}

private:
    void loadSymbols() override;
};

/// Binds everything in objc_runtime.h, foundation.h and appkit.h, once in the life of the process.
void acquireCocoaFunctions();

}  // namespace ravok::macos
