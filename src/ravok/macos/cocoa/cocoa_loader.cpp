#include "ravok/macos/cocoa/cocoa_loader.h"

#include <string_view>

#include "ravok/macos/cocoa/appkit.h"

namespace ravok::macos {
namespace {

constinit CocoaLoader g_cocoaLoader;

/// Retained, because it must outlast the autorelease pool that is current now.
id makeLastingString(std::u16string_view text) {
    return NSObject::retain(NSString::stringWithCharacters(text.data(), text.size()));
}

}  // namespace

void CocoaLoader::loadSymbols() {
    RAVOK_BIND(objc_registerClassPair);
    RAVOK_BIND(class_addIvar);
    RAVOK_BIND(class_addMethod);
    RAVOK_BIND(objc_allocateClassPair);
    RAVOK_BIND(objc_disposeClassPair);
    RAVOK_BIND(objc_getClass);
    RAVOK_BIND(objc_lookUpClass);
    RAVOK_BIND(objc_msgSend);
    RAVOK_BIND(objc_msgSendSuper);
    RAVOK_BIND(object_getClassName);
    RAVOK_BIND(object_getInstanceVariable);
    RAVOK_BIND(object_setInstanceVariable);
    RAVOK_BIND(sel_registerName);
    RAVOK_BIND(class_getInstanceMethod);
    RAVOK_BIND(method_setImplementation);
    RAVOK_BIND(class_addProtocol);
    RAVOK_BIND(objc_getProtocol);
    RAVOK_BIND(objc_allocateProtocol);
    RAVOK_BIND(objc_registerProtocol);
    RAVOK_BIND(class_conformsToProtocol);
    RAVOK_BIND(protocol_addMethodDescription);

    RAVOK_BIND(NSLog);
    RAVOK_BIND(NSAllocateMemoryPages);
    RAVOK_BIND(NSDeallocateMemoryPages);
    NSRunLoopCommonModes = makeLastingString(u"kCFRunLoopCommonModes");

    kCAContentsFormatRGBA8Uint = makeLastingString(u"RGBA8");
    RAVOK_BIND(NSApplicationLoad);
}

void acquireCocoaFunctions() {
    g_cocoaLoader.load();
}

}  // namespace ravok::macos
