#include "ravok/macos/cocoa/core_graphics.h"

namespace ravok::macos {
namespace {

constinit CoreGraphicsLoader g_coreGraphicsLoader;

}  // namespace

void CoreGraphicsLoader::loadSymbols() {
    RAVOK_BIND(CGContextDrawImage);
    RAVOK_BIND(CGImageCreate);
    RAVOK_BIND(CGImageRelease);
    RAVOK_BIND(CGDataProviderCreateWithData);
    RAVOK_BIND(CGDataProviderRelease);
}

void acquireCoreGraphicsFunctions() {
    g_coreGraphicsLoader.load();
}

}  // namespace ravok::macos
