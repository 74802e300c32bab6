// Tearing a scripting facility down gives every block back once, in an order that lets an object's
// finaliser still see what the facility keeps.

#include "ravok/script/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ravok {
namespace {

/// A reallocation function that knows which blocks are out, and notes any that comes back twice
/// or was never handed out.
class CountingHeap {
public:
    static void* reallocate(void* block, size_t size, void* userData) {
        return static_cast<CountingHeap*>(userData)->change(block, size);
    }

    ScriptConfig config() { return {&CountingHeap::reallocate, this}; }

    size_t made = 0;
    size_t freed = 0;
    size_t unknown = 0;  ///< blocks given back or resized that were not out
    std::map<void*, size_t> out;

private:
    void* change(void* block, size_t size) {
        if (block && out.erase(block) == 0) ++unknown;
        if (size == 0) {
            if (block) ++freed;
            std::free(block);
            return nullptr;
        }
        if (!block) ++made;
        void* result = std::realloc(block, size);
        out[result] = size;
        return result;
    }
};

struct Widget {
    int32_t id;
    const ScriptSupport* support;
};

/// Which widgets were finalised, and what their facility still held at that moment.
std::vector<std::string> g_finalized;

void finalizeWidget(void* bytes) {
    const auto& widget = *static_cast<const Widget*>(bytes);
    std::string seen = std::to_string(widget.id);
    for (const auto& pair : widget.support->textPairs()) seen += std::string(" ") + pair[1].get();
    seen += std::string(" ") + widget.support->exportedClasses()[0]->scriptClassNameZ();
    g_finalized.push_back(seen);
}

template <class T>
void fill(ScriptVM& vm, ScriptBuffer<T>& buffer, int count) {
    for (int i = 0; i < count; ++i) buffer.push(vm, T{});
}

/// A machine with an object of every kind, each of which owns what it can.
void populate(ScriptVM& vm, const ScriptSupport& support) {
    auto* widgetClass = vm.newObject<ScriptClass>(ScriptObjKind::classObj, nullptr);
    fill(vm, widgetClass->methods, 3);
    const uint32_t finalizer = vm.methodSymbol("<finalize>");
    EXPECT_EQ(vm.methodSymbol("draw()"), finalizer + 1);
    EXPECT_EQ(vm.methodSymbol("<finalize>"), finalizer);
    fill(vm, widgetClass->methods, static_cast<int>(finalizer) + 1);
    widgetClass->methods.data[finalizer] = {ScriptMethod::Kind::foreign, &finalizeWidget};

    // Its finaliser lies beyond the methods that it has.
    auto* bareClass = vm.newObject<ScriptClass>(ScriptObjKind::classObj, nullptr);

    for (const int32_t id : {1, 2}) {
        auto* foreign =
            vm.newObject<ScriptForeign>(ScriptObjKind::foreign, widgetClass, sizeof(Widget));
        new (foreign->bytes()) Widget{id, &support};
    }
    vm.newObject<ScriptForeign>(ScriptObjKind::foreign, bareClass, sizeof(Widget));

    auto* fiber = vm.newObject<ScriptFiber>(ScriptObjKind::fiber, nullptr);
    fill(vm, fiber->stack, 20);
    fill(vm, fiber->frames, 2);

    auto* function = vm.newObject<ScriptFunction>(ScriptObjKind::function, nullptr);
    fill(vm, function->code, 40);
    fill(vm, function->constants, 3);
    function->debug = new (vm.reallocate(nullptr, sizeof(ScriptDebugInfo))) ScriptDebugInfo{};
    fill(vm, function->debug->sourceLines, 40);
    vm.newObject<ScriptFunction>(ScriptObjKind::function, nullptr);  // without debug record

    fill(vm, vm.newObject<ScriptList>(ScriptObjKind::list, nullptr)->elements, 9);
    fill(vm, vm.newObject<ScriptMap>(ScriptObjKind::map, nullptr)->entries, 5);
    auto* module = vm.newObject<ScriptModule>(ScriptObjKind::module, nullptr);
    fill(vm, module->variables, 4);
    fill(vm, module->variableNames, 4);

    for (const int plainKind : {1, 5, 9, 10, 11}) {
        vm.newObject<ScriptObj>(static_cast<ScriptObjKind>(plainKind), nullptr, 16);
    }
    fill(vm, vm.grayStack, 3);
}

TEST(ScriptSupportTest, TearDownGivesEveryBlockBackOnceAndFinalisesFirst) {
    CountingHeap heap;
    g_finalized.clear();
    {
        auto support = mallocNew<ScriptSupport>();
        support->setVM(ScriptVM::create(heap.config()));
        support->addTextPair("knob", "gain");
        support->addTextPair("", "mix");
        support->addBlockTriple({HeapBlock(std::malloc(1)), HeapBlock(std::malloc(64)), nullptr});
        auto knob = mallocNew<ScriptExportClass>(
            "Knob", ScriptClassInfo{"ravok.flatwidgets.flatknob.UIFilmstripKnob"});
        knob->addProperty(
            {"sensitivity", 0, sizeof(float), ScriptPropertyDesc::Type::number, false});
        support->addExportedClass(std::move(knob));
        support->addReference(support.get());
        populate(*support->vm(), *support);
        ASSERT_GT(heap.made, 25U);
        EXPECT_TRUE(g_finalized.empty());
    }
    // The newest object goes first.
    EXPECT_EQ(g_finalized, (std::vector<std::string>{"2 gain mix Knob", "1 gain mix Knob"}));
    EXPECT_TRUE(heap.out.empty());
    EXPECT_EQ(heap.freed, heap.made);
    EXPECT_EQ(heap.unknown, 0U);
}

TEST(ScriptSupportTest, AFacilityWithoutAMachineFreesWhatItHas) {
    ScriptSupport support;
    support.addTextPair("a", "b");
    EXPECT_STREQ(support.textPairs()[0][1].get(), "b");
    EXPECT_EQ(support.vm(), nullptr);
}

TEST(ScriptSupportTest, AnExportedClassKeepsItsNamesAndPropertiesInOrder) {
    ScriptExportClass exported("Slider", {"ravok.flatwidgets.flatslider.UIFilmstripSlider"});
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        exported.addProperty({name, 0, 4, ScriptPropertyDesc::Type::integer, true});
    }
    EXPECT_STREQ(exported.scriptClassNameZ(), "Slider");
    EXPECT_EQ(exported.fullClassName(), "ravok.flatwidgets.flatslider.UIFilmstripSlider");
    ASSERT_EQ(exported.properties().size(), 5U);
    EXPECT_STREQ(exported.properties()[4].name, "e");
}

TEST(ScriptSupportDeathTest, AnObjectOfNoKnownKindStopsTheProcess) {
    CountingHeap heap;
    const ScriptVM::Owned vm = ScriptVM::create(heap.config());
    ScriptObj* stray = vm->newObject<ScriptObj>(static_cast<ScriptObjKind>(12), nullptr);
    EXPECT_DEATH(scriptFreeObj(*vm, stray), "unknown script object");
    stray->kind = static_cast<ScriptObjKind>(1);  // one without buffers, so that the machine can go
}

}  // namespace
}  // namespace ravok
