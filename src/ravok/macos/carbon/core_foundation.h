#pragma once

#include <cstdint>

#include "ravok/macos/shared_lib_loader.h"

namespace ravok::macos {

using Boolean = uint8_t;
using CFIndex = long;
using CFHashCode = unsigned long;
using CFOptionFlags = unsigned long;
using CFStringEncoding = uint32_t;

using CFTypeRef = const void*;
using CFAllocatorRef = const struct CFAllocator*;
using CFArrayRef = struct CFArray*;
using CFBundleRef = struct CFBundle*;
using CFDataRef = const struct CFData*;
using CFDictionaryRef = struct CFDictionary*;
using CFNumberRef = const struct CFNumber*;
using CFStringRef = const struct CFString*;
using CFURLRef = const struct CFURL*;

/// How a container treats the values that it holds.
struct CFValueCallBacks {
    CFIndex version;
    CFTypeRef (*retain)(CFAllocatorRef, CFTypeRef);
    void (*release)(CFAllocatorRef, CFTypeRef);
    CFStringRef (*copyDescription)(CFTypeRef);
    Boolean (*equal)(CFTypeRef, CFTypeRef);
};

struct CFKeyCallBacks : CFValueCallBacks {
    CFHashCode (*hash)(CFTypeRef);
};

// For containers of Core Foundation objects. The loader fills them in.
inline CFValueCallBacks kCFTypeArrayCallBacks;
inline CFKeyCallBacks kCFTypeDictionaryKeyCallBacks;
inline CFValueCallBacks kCFTypeDictionaryValueCallBacks;

inline CFTypeRef (*CFRetain)(CFTypeRef);
inline void (*CFRelease)(CFTypeRef);
inline Boolean (*CFEqual)(CFTypeRef, CFTypeRef);
inline CFHashCode (*CFHash)(CFTypeRef);
inline CFStringRef (*CFCopyDescription)(CFTypeRef);

inline CFArrayRef (*CFArrayCreate)(CFAllocatorRef, const CFTypeRef* values, CFIndex count,
                                   const CFValueCallBacks*);
inline CFArrayRef (*CFArrayCreateMutable)(CFAllocatorRef, CFIndex capacity,
                                          const CFValueCallBacks*);
inline void (*CFArrayAppendValue)(CFArrayRef, CFTypeRef value);

inline void* (*CFAllocatorAllocate)(CFAllocatorRef, CFIndex size, CFOptionFlags hint);
inline void (*CFAllocatorDeallocate)(CFAllocatorRef, void* block);

inline CFBundleRef (*CFBundleGetMainBundle)();
inline CFBundleRef (*CFBundleGetBundleWithIdentifier)(CFStringRef identifier);
inline CFURLRef (*CFBundleCopyBundleURL)(CFBundleRef);
inline CFURLRef (*CFBundleCopyResourcesDirectoryURL)(CFBundleRef);
inline Boolean (*CFURLGetFileSystemRepresentation)(CFURLRef, Boolean resolveAgainstBase,
                                                   uint8_t* buffer, CFIndex size);

inline CFStringRef (*CFStringCreateWithCString)(CFAllocatorRef, const char* text, CFStringEncoding);
inline CFIndex (*CFStringGetLength)(CFStringRef);
inline Boolean (*CFStringGetCString)(CFStringRef, char* buffer, CFIndex size, CFStringEncoding);
inline CFStringRef (*CFStringCreateCopy)(CFAllocatorRef, CFStringRef);
inline CFIndex (*CFStringCompare)(CFStringRef, CFStringRef, CFOptionFlags);
inline CFStringRef (*CFStringCreateWithFormat)(CFAllocatorRef, CFDictionaryRef options,
                                               CFStringRef format, ...);

inline CFDataRef (*CFDataCreate)(CFAllocatorRef, const uint8_t* bytes, CFIndex length);
inline CFIndex (*CFDataGetLength)(CFDataRef);
inline const uint8_t* (*CFDataGetBytePtr)(CFDataRef);

inline CFDictionaryRef (*CFDictionaryCreateMutable)(CFAllocatorRef, CFIndex capacity,
                                                    const CFKeyCallBacks*, const CFValueCallBacks*);
inline CFTypeRef (*CFDictionaryGetValue)(CFDictionaryRef, CFTypeRef key);
inline void (*CFDictionarySetValue)(CFDictionaryRef, CFTypeRef key, CFTypeRef value);

inline CFNumberRef (*CFNumberCreate)(CFAllocatorRef, CFIndex type, const void* value);
inline Boolean (*CFNumberGetValue)(CFNumberRef, CFIndex type, void* value);

class CoreFoundationLoader final : public SharedLibLoader {
public:
    constexpr CoreFoundationLoader()
        : SharedLibLoader("/System/Library/Frameworks/CoreFoundation.framework/CoreFoundation") {}

private:
    void loadSymbols() override;
};

}  // namespace ravok::macos
