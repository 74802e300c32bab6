#include "ravok/script/vm.h"

#include "ravok/core/fatal.h"

namespace ravok {
namespace {

constexpr std::string_view kFinalizerName = "<finalize>";

/// Lets the class of a foreign object see its bytes one last time, if it asked to.
void finalizeForeign(ScriptVM& vm, ScriptForeign& foreign) {
    const int32_t symbol = vm.findMethodSymbol(kFinalizerName);
    const ScriptClass* classObj = foreign.classObj;
    if (symbol < 0 || !classObj || static_cast<uint32_t>(symbol) >= classObj->methods.count) return;
    const ScriptMethod& method = classObj->methods.data[symbol];
    if (method.kind == ScriptMethod::Kind::foreign && method.foreign) {
        method.foreign(foreign.bytes());
    }
}

void freeFunction(ScriptVM& vm, ScriptFunction& function) {
    function.code.release(vm);
    function.constants.release(vm);
    if (function.debug) {
        function.debug->sourceLines.release(vm);
        vm.reallocate(function.debug, 0);
        function.debug = nullptr;
    }
}

}  // namespace

void ScriptVM::Release::operator()(ScriptVM* vm) const {
    for (ScriptObj* obj = vm->first_; obj;) {
        ScriptObj* next = obj->next;
        scriptFreeObj(*vm, obj);
        obj = next;
    }
    vm->first_ = nullptr;
    vm->grayStack.release(*vm);
    for (uint32_t i = 0; i < vm->methodNames_.count; ++i) {
        vm->reallocate(vm->methodNames_.data[i].chars, 0);
    }
    vm->methodNames_.release(*vm);

    const ScriptConfig config = vm->config_;
    vm->~ScriptVM();
    config.reallocate(vm, 0, config.userData);
}

ScriptVM::Owned ScriptVM::create(const ScriptConfig& config) {
    if (!config.reallocate) fatal("a script machine needs a reallocation function");
    void* block = config.reallocate(nullptr, sizeof(ScriptVM), config.userData);
    if (!block) outOfMemory("ravok/script/vm");
    return Owned(new (block) ScriptVM(config));
}

void* ScriptVM::reallocate(void* block, size_t size) {
    void* result = config_.reallocate(block, size, config_.userData);
    if (size > 0 && !result) outOfMemory("ravok/script/vm");
    return size > 0 ? result : nullptr;
}

uint32_t ScriptVM::methodSymbol(std::string_view name) {
    const int32_t known = findMethodSymbol(name);
    if (known >= 0) return known;
    auto* chars = static_cast<char*>(reallocate(nullptr, name.size() + 1));
    name.copy(chars, name.size());
    chars[name.size()] = '\0';
    methodNames_.push(*this, {chars, static_cast<uint32_t>(name.size())});
    return methodNames_.count - 1;
}

int32_t ScriptVM::findMethodSymbol(std::string_view name) const {
    for (uint32_t i = 0; i < methodNames_.count; ++i) {
        const Name& known = methodNames_.data[i];
        if (std::string_view(known.chars, known.length) == name) return static_cast<int32_t>(i);
    }
    return -1;
}

void scriptFreeObj(ScriptVM& vm, ScriptObj* obj) {
    switch (obj->kind) {
        case ScriptObjKind::classObj: static_cast<ScriptClass*>(obj)->methods.release(vm); break;
        case ScriptObjKind::fiber: {
            auto* fiber = static_cast<ScriptFiber*>(obj);
            fiber->stack.release(vm);
            fiber->frames.release(vm);
            break;
        }
        case ScriptObjKind::function: freeFunction(vm, *static_cast<ScriptFunction*>(obj)); break;
        case ScriptObjKind::foreign: finalizeForeign(vm, *static_cast<ScriptForeign*>(obj)); break;
        case ScriptObjKind::list: static_cast<ScriptList*>(obj)->elements.release(vm); break;
        case ScriptObjKind::map: static_cast<ScriptMap*>(obj)->entries.release(vm); break;
        case ScriptObjKind::module: {
            auto* module = static_cast<ScriptModule*>(obj);
            module->variables.release(vm);
            module->variableNames.release(vm);
            break;
        }
        default:
            if (static_cast<int>(obj->kind) >= kScriptObjKinds) fatal("unknown script object");
            break;
    }
    vm.reallocate(obj, 0);
}

}  // namespace ravok
