#include "host/module.h"

#include <dlfcn.h>

#include "host/require.h"

namespace host {

Module::Module(const std::string& path) : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!library_) throw std::runtime_error(dlerror());
    entry_ = &required<clap_plugin_entry_t>(dlsym(library_.get(), "clap_entry"), "clap_entry");
    require(entry_->init(path.c_str()), "the entry's init");
}

Module::Module(const clap_plugin_entry_t& entry) : entry_(&entry) {
    require(entry_->init(""), "the entry's init");
}

bool Module::isLoaded(const std::string& path) {
    return std::unique_ptr<void, Unload>(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) != nullptr;
}

const clap_plugin_factory_t& Module::factory() const {
    return required<clap_plugin_factory_t>(entry_->get_factory(CLAP_PLUGIN_FACTORY_ID),
                                           "get_factory");
}

const clap_plugin_descriptor_t& Module::descriptor() const {
    return required<clap_plugin_descriptor_t>(factory().get_plugin_descriptor(&factory(), 0),
                                              "get_plugin_descriptor");
}

void Module::Unload::operator()(void* library) const {
    dlclose(library);
}

}  // namespace host
