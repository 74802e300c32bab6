#include "ravok/macos/carbon/core_foundation.h"

namespace ravok::macos {
namespace {

CFTypeRef myRetainCallBack(CFAllocatorRef /*allocator*/, CFTypeRef value) {
    return CFRetain(value);
}

void myReleaseCallBack(CFAllocatorRef /*allocator*/, CFTypeRef value) {
    CFRelease(value);
}

}  // namespace

void CoreFoundationLoader::loadSymbols() {
    RAVOK_BIND(CFRetain);
    RAVOK_BIND(CFRelease);
    RAVOK_BIND(CFEqual);
    RAVOK_BIND(CFHash);
    RAVOK_BIND(CFCopyDescription);
    RAVOK_BIND(CFArrayCreate);
    RAVOK_BIND(CFArrayCreateMutable);
    RAVOK_BIND(CFArrayAppendValue);
    RAVOK_BIND(CFAllocatorAllocate);
    RAVOK_BIND(CFAllocatorDeallocate);
    RAVOK_BIND(CFBundleGetMainBundle);
    RAVOK_BIND(CFBundleGetBundleWithIdentifier);
    RAVOK_BIND(CFBundleCopyBundleURL);
    RAVOK_BIND(CFBundleCopyResourcesDirectoryURL);
    RAVOK_BIND(CFURLGetFileSystemRepresentation);
    RAVOK_BIND(CFStringCreateWithCString);
    RAVOK_BIND(CFStringGetLength);
    RAVOK_BIND(CFStringGetCString);
    RAVOK_BIND(CFStringCreateCopy);
    RAVOK_BIND(CFStringCompare);
    RAVOK_BIND(CFStringCreateWithFormat);
    RAVOK_BIND(CFDataCreate);
    RAVOK_BIND(CFDataGetLength);
    RAVOK_BIND(CFDataGetBytePtr);
    RAVOK_BIND(CFDictionaryCreateMutable);
    RAVOK_BIND(CFDictionaryGetValue);
    RAVOK_BIND(CFDictionarySetValue);
    RAVOK_BIND(CFNumberCreate);
    RAVOK_BIND(CFNumberGetValue);

    const CFValueCallBacks forObjects{.version = 0,
                                      .retain = myRetainCallBack,
                                      .release = myReleaseCallBack,
                                      .copyDescription = CFCopyDescription,
                                      .equal = CFEqual};
    kCFTypeArrayCallBacks = forObjects;
    kCFTypeDictionaryKeyCallBacks = {forObjects, CFHash};
    kCFTypeDictionaryValueCallBacks = forObjects;
}

}  // namespace ravok::macos
