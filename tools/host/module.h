#pragma once

#include <memory>
#include <string>

#include "ravok/clap/abi/plugin.h"

// A small CLAP host that stands in for a workstation. A `Module` is an opened binary and an
// `Instance` one plug-in made from it. Where the plug-in may answer no, so do these classes; where
// it breaks the rules they throw `std::runtime_error`.

namespace host {

/// A plug-in binary, open and initialised. It must outlive all that is made from it.
class Module {
public:
    explicit Module(const std::string& path);
    /// For a plug-in that is linked into this program.
    explicit Module(const clap_plugin_entry_t& entry);
    ~Module() { entry_->deinit(); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    /// Whether the binary at `path` is in this process's memory.
    static bool isLoaded(const std::string& path);

    const clap_plugin_entry_t& entry() const { return *entry_; }
    const clap_plugin_factory_t& factory() const;
    /// Of the first plug-in in the binary.
    const clap_plugin_descriptor_t& descriptor() const;

private:
    struct Unload {
        void operator()(void* library) const;
    };

    std::unique_ptr<void, Unload> library_;
    const clap_plugin_entry_t* entry_;
};

}  // namespace host
