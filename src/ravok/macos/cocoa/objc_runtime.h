#pragma once

#include <cstddef>
#include <cstdint>

// The Objective-C runtime. Its functions are null until `acquireCocoaFunctions` has bound them.

namespace ravok::macos {

using id = struct ObjCObject*;
using Class = id;
using SEL = const struct ObjCSelector*;
using Ivar = struct ObjCIvar*;
using Method = struct ObjCMethod*;
using Protocol = id;

/// A function whose true signature depends on the message. It is never called without a cast.
using IMP = void (*)();

/// The receiver of a message that starts its search in `superclass`.
struct ObjCSuper {
    id receiver;
    Class superclass;
};

inline IMP objc_msgSend;
inline IMP objc_msgSendSuper;
inline SEL (*sel_registerName)(const char* name);

inline Class (*objc_getClass)(const char* name);
inline Class (*objc_lookUpClass)(const char* name);
inline Class (*objc_allocateClassPair)(Class superclass, const char* name, size_t extraBytes);
inline void (*objc_registerClassPair)(Class);
inline void (*objc_disposeClassPair)(Class);
inline bool (*class_addIvar)(Class, const char* name, size_t size, uint8_t log2Alignment,
                             const char* type);
inline bool (*class_addMethod)(Class, SEL, IMP body, const char* types);
inline Method (*class_getInstanceMethod)(Class, SEL);
inline IMP (*method_setImplementation)(Method, IMP body);

inline const char* (*object_getClassName)(id);
inline Ivar (*object_getInstanceVariable)(id, const char* name, void** value);
inline Ivar (*object_setInstanceVariable)(id, const char* name, void* value);

inline Protocol (*objc_getProtocol)(const char* name);
inline Protocol (*objc_allocateProtocol)(const char* name);
inline void (*objc_registerProtocol)(Protocol);
inline void (*protocol_addMethodDescription)(Protocol, SEL, const char* types, bool isRequired,
                                             bool isInstanceMethod);
inline bool (*class_addProtocol)(Class, Protocol);
inline bool (*class_conformsToProtocol)(Class, Protocol);

template <class Signature>
struct Message;

/// A selector with its method's signature. `objc_msgSend` jumps to the method with the registers
/// as the caller left them, and arm64 passes variadic arguments elsewhere than fixed ones, so it
/// must be called as exactly that signature. On x86-64 a Mac would need a second entry point for
/// results as large as a rectangle; we build for arm64 alone.
template <class Result, class... Args>
struct Message<Result(Args...)> {
    const char* selector;

    Result operator()(id receiver, Args... args) const {
        return send(objc_msgSend, receiver, args...);
    }

    Result toSuper(ObjCSuper receiver, Args... args) const {
        return send(objc_msgSendSuper, &receiver, args...);
    }

private:
    template <class Receiver>
    Result send(IMP entryPoint, Receiver receiver, Args... args) const {
        const auto method = reinterpret_cast<Result (*)(Receiver, SEL, Args...)>(entryPoint);
        return method(receiver, sel_registerName(selector), args...);
    }
};

template <class Signature>
struct ClassMessage;

/// A message whose receiver is always the same class.
template <class Result, class... Args>
struct ClassMessage<Result(Args...)> {
    const char* className;
    const char* selector;

    Result operator()(Args... args) const {
        return Message<Result(Args...)>{selector}(objc_getClass(className), args...);
    }
};

}  // namespace ravok::macos
