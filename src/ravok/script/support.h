#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "ravok/core/memory.h"
#include "ravok/core/vec.h"
#include "ravok/script/describe.h"
#include "ravok/script/vm.h"

namespace ravok {

/// What a scripting facility keeps: its machine, the classes that it shows to scripts, and the
/// texts and blocks that it was given. It owns them all and gives each back once, in the order in
/// which they depend on one another: the machine's objects before anything that they could refer
/// to. For one thread at a time.
class ScriptSupport {
public:
    using TextPair = std::array<HeapText, 2>;
    using BlockTriple = std::array<HeapBlock, 3>;

    ScriptSupport() = default;
    ~ScriptSupport();
    ScriptSupport(const ScriptSupport&) = delete;
    ScriptSupport& operator=(const ScriptSupport&) = delete;

    ScriptVM* vm() const { return vm_.get(); }
    /// Releases the machine held so far, if any.
    void setVM(ScriptVM::Owned vm) { vm_ = std::move(vm); }

    std::span<const TextPair> textPairs() const { return textPairs_.span(); }
    void addTextPair(std::string_view first, std::string_view second);

    std::span<const BlockTriple> blockTriples() const { return blockTriples_.span(); }
    void addBlockTriple(BlockTriple blocks) { blockTriples_.pushBack(std::move(blocks)); }

    std::span<const Owned<ScriptExportClass>> exportedClasses() const {
        return exportedClasses_.span();
    }
    ScriptExportClass& addExportedClass(Owned<ScriptExportClass> exported);

    /// Pointers that the facility holds without owning what they point to.
    std::span<void* const> references() const { return references_.span(); }
    void addReference(void* reference) { references_.pushBack(reference); }

private:
    ScriptVM::Owned vm_;
    Vec<TextPair> textPairs_;
    Vec<BlockTriple> blockTriples_;
    Vec<Owned<ScriptExportClass>> exportedClasses_;
    Vec<void*> references_;
};

}  // namespace ravok
