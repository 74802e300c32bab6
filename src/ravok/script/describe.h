#pragma once

// How a C++ class shows itself to scripts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "ravok/core/vec.h"

namespace ravok {

/// Blocks and C strings on the C heap.
struct FreeBlock {
    void operator()(void* block) const;
};
using HeapBlock = std::unique_ptr<void, FreeBlock>;
using HeapText = std::unique_ptr<char[], FreeBlock>;

/// A zero-terminated copy. Out of memory stops the process.
HeapText copyText(std::string_view text);

/// What the program knows of one of its classes. The full name is a dotted path, such as
/// "ravok.flatwidgets.flatknob.UIFilmstripKnob".
struct ScriptClassInfo {
    std::string_view fullName;
};

/// One member that scripts may read, and write unless it is read-only.
struct ScriptPropertyDesc {
    enum class Type : uint32_t { boolean, integer, number, color };

    const char* name;  ///< lives as long as the program
    size_t offset;     ///< of the member, in the object
    size_t size;       ///< of the member, in bytes
    Type type;
    bool readOnly;
};
static_assert(sizeof(void*) != 8 || sizeof(ScriptPropertyDesc) == 32);

/// One class as scripts see it: the name that they use, and its properties in the order added.
class ScriptExportClass final {
public:
    ScriptExportClass(std::string_view scriptClassName, const ScriptClassInfo& concreteClass)
        : scriptClassName_(copyText(scriptClassName)), concreteClass_(concreteClass) {}
    ScriptExportClass(const ScriptExportClass&) = delete;
    ScriptExportClass& operator=(const ScriptExportClass&) = delete;

    std::span<const ScriptPropertyDesc> properties() const { return properties_.span(); }
    const char* scriptClassNameZ() const { return scriptClassName_.get(); }
    const ScriptClassInfo& concreteClassInfo() const { return concreteClass_; }
    std::string_view fullClassName() const { return concreteClass_.fullName; }
    /// Takes a copy.
    void addProperty(const ScriptPropertyDesc& property) { properties_.pushBack(property); }

private:
    HeapText scriptClassName_;
    ScriptClassInfo concreteClass_;
    Vec<ScriptPropertyDesc> properties_;
};

}  // namespace ravok
