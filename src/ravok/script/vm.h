#pragma once

// The part of a script machine that outlives its scripts: its objects, and how each gives back
// what it owns. There is no interpreter; an embedder fills the machine, and the machine's own
// reallocation function receives every block back exactly once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "ravok/core/fatal.h"

namespace ravok {

/// Like `realloc`: makes a block from null, resizes one, or frees one when `size` is 0 (and then
/// returns null). `userData` is the machine's, handed back on every call.
using ScriptReallocateFn = void* (*)(void* block, size_t size, void* userData);

struct ScriptConfig {
    ScriptReallocateFn reallocate = nullptr;
    void* userData = nullptr;
};

class ScriptVM;

/// A growable array of plain values whose storage comes from the machine. It frees nothing by
/// itself: `release` gives the storage back and forgets it.
template <class T>
struct ScriptBuffer {
    void push(ScriptVM& vm, const T& value);
    void release(ScriptVM& vm);

    T* data = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;
};

using ScriptValue = uint64_t;

/// Numbered as they are stored. The kinds without a name own no block apart from their own.
enum class ScriptObjKind : uint8_t {
    classObj = 0,
    fiber = 2,
    function = 3,
    foreign = 4,
    list = 6,
    map = 7,
    module = 8,
};
inline constexpr int kScriptObjKinds = 12;

struct ScriptClass;

/// The head of every object. All objects of a machine are chained, newest first.
struct ScriptObj {
    ScriptObjKind kind;
    ScriptClass* classObj = nullptr;
    ScriptObj* next = nullptr;
};

/// What a class does for one method name. A foreign method is a function of the embedder, which
/// receives the bytes of the object that it is called on.
struct ScriptMethod {
    enum class Kind : uint8_t { none, foreign, script };
    using Foreign = void (*)(void* objectData);

    Kind kind = Kind::none;
    Foreign foreign = nullptr;
    ScriptObj* script = nullptr;
};

/// Its methods are indexed by the machine's method symbols.
struct ScriptClass : ScriptObj {
    ScriptBuffer<ScriptMethod> methods;
};

struct ScriptCallFrame {
    const uint8_t* ip = nullptr;
    ScriptObj* function = nullptr;
    uint32_t stackStart = 0;
};

struct ScriptFiber : ScriptObj {
    ScriptBuffer<ScriptValue> stack;
    ScriptBuffer<ScriptCallFrame> frames;
};

/// A block of its own, which only its function points to.
struct ScriptDebugInfo {
    ScriptBuffer<int32_t> sourceLines;  ///< one for each byte of code
};

struct ScriptFunction : ScriptObj {
    ScriptBuffer<uint8_t> code;
    ScriptBuffer<ScriptValue> constants;
    ScriptDebugInfo* debug = nullptr;
};

/// An object whose bytes belong to the embedder; they follow the header in the same block, aligned
/// as a pointer. Its class may bind a foreign method to "<finalize>", which then sees those bytes
/// before they go.
struct ScriptForeign : ScriptObj {
    void* bytes() { return this + 1; }
};

struct ScriptList : ScriptObj {
    ScriptBuffer<ScriptValue> elements;
};

struct ScriptMapEntry {
    ScriptValue key;
    ScriptValue value;
};

struct ScriptMap : ScriptObj {
    ScriptBuffer<ScriptMapEntry> entries;
};

struct ScriptModule : ScriptObj {
    ScriptBuffer<ScriptValue> variables;
    ScriptBuffer<ScriptValue> variableNames;
};

/// A machine and every object that it has made. Its own block comes from its reallocation
/// function too. One thread at a time.
class ScriptVM {
public:
    struct Release {
        void operator()(ScriptVM* vm) const;
    };
    using Owned = std::unique_ptr<ScriptVM, Release>;

    /// `config.reallocate` must be set.
    static Owned create(const ScriptConfig& config);

    /// Null, or the storage of `size` bytes (a fresh block from null). Out of memory stops the
    /// process.
    void* reallocate(void* block, size_t size);

    /// A new object of `kind`, chained to the others, with `extraBytes` behind its header.
    template <class T>
    T* newObject(ScriptObjKind kind, ScriptClass* classObj, size_t extraBytes = 0);

    /// The symbol of a method name, which is added if it is new.
    uint32_t methodSymbol(std::string_view name);
    /// Nothing is added; -1 for a name that no method has.
    int32_t findMethodSymbol(std::string_view name) const;

    ScriptObj* firstObject() const { return first_; }

    /// Objects waiting to be traced; a collector would fill it.
    ScriptBuffer<ScriptObj*> grayStack;

private:
    struct Name {
        char* chars;
        uint32_t length;
    };

    explicit ScriptVM(const ScriptConfig& config) : config_(config) {}

    ScriptConfig config_;
    ScriptObj* first_ = nullptr;
    ScriptBuffer<Name> methodNames_;
};

/// Gives back what `obj` owns and then `obj` itself, through the machine's reallocation function.
/// A kind of 12 or more stops the process.
void scriptFreeObj(ScriptVM& vm, ScriptObj* obj);

template <class T>
void ScriptBuffer<T>::push(ScriptVM& vm, const T& value) {
    if (count == capacity) {
        if (capacity > UINT32_MAX / 2) outOfMemory("ravok/script/vm");
        const uint32_t grown = capacity == 0 ? 8 : 2 * capacity;
        data = static_cast<T*>(vm.reallocate(data, grown * sizeof(T)));
        capacity = grown;
    }
    data[count++] = value;
}

template <class T>
void ScriptBuffer<T>::release(ScriptVM& vm) {
    if (data) vm.reallocate(data, 0);
    *this = {};
}

template <class T>
T* ScriptVM::newObject(ScriptObjKind kind, ScriptClass* classObj, size_t extraBytes) {
    auto* obj = new (reallocate(nullptr, sizeof(T) + extraBytes)) T{};
    obj->kind = kind;
    obj->classObj = classObj;
    obj->next = std::exchange(first_, obj);
    return obj;
}

}  // namespace ravok
