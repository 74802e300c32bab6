#include "ravok/script/support.h"

#include <utility>

namespace ravok {

ScriptSupport::~ScriptSupport() {
    vm_.reset();
    textPairs_.clear();
    blockTriples_.clear();
    exportedClasses_.clear();
    // The lists' own storage goes with the members.
}

void ScriptSupport::addTextPair(std::string_view first, std::string_view second) {
    textPairs_.pushBack({copyText(first), copyText(second)});
}

ScriptExportClass& ScriptSupport::addExportedClass(Owned<ScriptExportClass> exported) {
    return *exportedClasses_.pushBack(std::move(exported));
}

}  // namespace ravok
