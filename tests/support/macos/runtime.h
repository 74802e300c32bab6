#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

// A model of the Objective-C runtime, as far as the Cocoa window relies on it. It shares no
// declaration with src/, so the two can only agree by both following the platform's conventions.
// Any misuse, such as an unknown selector or a message to a released object, aborts the test.

namespace support::mac {

using Selector = const char*;
using Implementation = void (*)();
struct Class;

/// Its memory is never freed, so that a message to a released object can be caught.
struct Object {
    virtual ~Object() = default;
    virtual void dealloc() {}

    Class* isa = nullptr;
    int retainCount = 1;
    std::map<std::string, void*> variables;
};

/// Its `isa` holds the class methods.
struct Class : Object {
    struct Method {
        Implementation body;
        std::string types;
    };

    /// `body` is a lambda without captures that takes the receiver, the selector and the arguments.
    template <class Body>
    void define(const char* selector, Body body) {
        methods[selector] = {reinterpret_cast<Implementation>(+body), ""};
    }

    std::string name;
    Class* superclass = nullptr;
    std::map<std::string, Method> methods;
    std::map<std::string, void*> instanceVariables;
    Object* (*instantiate)(Class&) = nullptr;
    bool isRegistered = false;
};

[[noreturn]] void fail(const std::string& misuse);
void require(bool condition, const std::string& misuse);

Class& defineClass(const char* name, Class* superclass);
Class& findClass(const std::string& name);

/// Supplied by the toolkit, and called before the first class is looked up.
void defineSystemClasses();

/// Takes charge of a new instance.
Object* adopt(std::unique_ptr<Object> object, Class& isa);

template <class T>
T* create(Class& isa) {
    return static_cast<T*>(adopt(std::make_unique<T>(), isa));
}

/// The object, which must be alive and a `T`.
template <class T = Object>
T& expect(Object* object) {
    require(object && object->retainCount > 0, "an argument is nil or has been released");
    require(dynamic_cast<T*>(object), "an argument is a " + object->isa->name);
    return static_cast<T&>(*object);
}

Object* retain(Object* object);
void release(Object* object);
Object* autorelease(Object* object);
void drainAutoreleasePool();
size_t liveObjectCount();

Selector selectorNamed(const char* name);
Implementation findMethod(Object* receiver, Selector selector);

template <class Result = void, class... Args>
Result send(Object* receiver, const char* name, Args... args) {
    const Selector selector = selectorNamed(name);
    const auto body =
        reinterpret_cast<Result (*)(Object*, Selector, Args...)>(findMethod(receiver, selector));
    return body(receiver, selector, args...);
}

}  // namespace support::mac
