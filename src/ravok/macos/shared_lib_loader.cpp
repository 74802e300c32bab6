#include "ravok/macos/shared_lib_loader.h"

#include <dlfcn.h>

#include <cstdlib>

namespace ravok::macos {

void SharedLibLoader::load() {
    if (handle_) return;
    handle_ = dlopen(libraryPath_, RTLD_NOW);
    if (!handle_) std::abort();
    loadSymbols();
}

void* SharedLibLoader::findSymbol(const char* name) const {
    void* symbol = dlsym(handle_, name);
    if (!symbol) std::abort();
    return symbol;
}

}  // namespace ravok::macos
