#include "support/macos/runtime.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace support::mac {
namespace {

std::deque<Class> classes;
std::set<std::string> selectors;
std::vector<std::unique_ptr<Object>> instances;
std::vector<Object*> autoreleasePool;

bool isSelector(const void* pointer) {
    return std::any_of(selectors.begin(), selectors.end(),
                       [&](const std::string& name) { return name.c_str() == pointer; });
}

/// A message to nil does nothing and answers zero.
Object* answerNil() {
    return nullptr;
}

Implementation findMethodFrom(const Class* start, const Object& receiver, Selector selector) {
    require(isSelector(selector), "a message without a registered selector");
    const std::string message = std::string(selector) + " sent to " + receiver.isa->name;
    require(receiver.retainCount > 0, "released object: " + message);
    for (const Class* owner = start; owner; owner = owner->superclass) {
        const auto found = owner->methods.find(selector);
        if (found != owner->methods.end()) return found->second.body;
    }
    fail("unknown selector: " + message);
}

void*& variableOf(Object* object, const char* name) {
    require(expect(object).variables.contains(name), std::string("unknown variable ") + name);
    return object->variables[name];
}

}  // namespace

void fail(const std::string& misuse) {
    std::fprintf(stderr, "macOS stand-in: %s\n", misuse.c_str());
    std::abort();
}

void require(bool condition, const std::string& misuse) {
    if (!condition) fail(misuse);
}

Class& defineClass(const char* name, Class* superclass) {
    Class& metaclass = classes.emplace_back();
    Class& defined = classes.emplace_back();
    metaclass.name = std::string("class ") + name;
    defined.name = name;
    defined.isa = &metaclass;
    defined.isRegistered = true;
    if (superclass) {
        metaclass.superclass = superclass->isa;
        defined.superclass = superclass;
        defined.instantiate = superclass->instantiate;
    }
    return defined;
}

Class& findClass(const std::string& name) {
    if (classes.empty()) defineSystemClasses();
    for (Class& candidate : classes) {
        if (candidate.isRegistered && candidate.name == name) return candidate;
    }
    fail("unknown class " + name);
}

Object* adopt(std::unique_ptr<Object> object, Class& isa) {
    object->isa = &isa;
    object->variables = isa.instanceVariables;
    return instances.emplace_back(std::move(object)).get();
}

Object* retain(Object* object) {
    ++expect(object).retainCount;
    return object;
}

void release(Object* object) {
    if (--expect(object).retainCount == 0) object->dealloc();
}

Object* autorelease(Object* object) {
    return autoreleasePool.emplace_back(object);
}

void drainAutoreleasePool() {
    for (Object* object : std::exchange(autoreleasePool, {})) release(object);
}

size_t liveObjectCount() {
    return std::count_if(instances.begin(), instances.end(),
                         [](const auto& object) { return object->retainCount > 0; });
}

Selector selectorNamed(const char* name) {
    return selectors.insert(name).first->c_str();
}

Implementation findMethod(Object* receiver, Selector selector) {
    if (!receiver) return reinterpret_cast<Implementation>(answerNil);
    return findMethodFrom(receiver->isa, *receiver, selector);
}

extern "C" {

Selector sel_registerName(const char* name) {
    return selectorNamed(name);
}

Class* objc_getClass(const char* name) {
    return &findClass(name);
}

Class* objc_allocateClassPair(Class* superclass, const char* name, size_t /*extraBytes*/) {
    for (const Class& other : classes) require(other.name != name, "a second " + other.name);
    Class& allocated = defineClass(name, superclass);
    allocated.isRegistered = false;
    return &allocated;
}

void objc_registerClassPair(Class* allocated) {
    allocated->isRegistered = true;
}

bool class_addMethod(Class* owner, Selector selector, Implementation body, const char* types) {
    require(isSelector(selector), "a method without a registered selector");
    return owner->methods.try_emplace(selector, Class::Method{body, types}).second;
}

bool class_addIvar(Class* owner, const char* name, size_t size, uint8_t log2Alignment,
                   const char* type) {
    require(!owner->isRegistered, "a variable added to a registered class");
    require(size == 8 && log2Alignment == 3 && std::string(type) == "^v", "not a pointer variable");
    return owner->instanceVariables.try_emplace(name).second;
}

void* object_getInstanceVariable(Object* object, const char* name, void** value) {
    *value = variableOf(object, name);
    return object;
}

void* object_setInstanceVariable(Object* object, const char* name, void* value) {
    variableOf(object, name) = value;
    return object;
}

// For message_send.cpp. `registers` are a call's integer arguments, and may be changed.

[[gnu::visibility("hidden"), gnu::used]] Implementation resolveMessage(void** registers) {
#if defined(__x86_64__)
    // The address for a result as large as a rectangle comes ahead of the receiver here.
    if (!isSelector(registers[1])) ++registers;
#endif
    return findMethod(static_cast<Object*>(registers[0]), static_cast<Selector>(registers[1]));
}

[[gnu::visibility("hidden"), gnu::used]] Implementation resolveSuperMessage(void** registers) {
    struct Super {
        Object* receiver;
        Class* superclass;
    };
    const auto [receiver, superclass] = *static_cast<Super*>(registers[0]);
    registers[0] = receiver;
    return findMethodFrom(superclass, *receiver, static_cast<Selector>(registers[1]));
}

}  // extern "C"

}  // namespace support::mac
