#pragma once

#include "ravok/clap/plugin_factory.h"
#include "ravok/clap/preset_discovery.h"

// A host's only door. A plug-in's binary exports one symbol, defined as
//
//     extern "C" constexpr clap_plugin_entry_t clap_entry = makeClapEntry<createMyClient>();
//
// Everything behind it is constant-initialised, so no code runs when the binary is loaded.

namespace ravok {

template <ClientFactory createClient>
constinit const PluginFactory g_factory(createClient);

template <ClientFactory createClient>
constinit const PresetDiscoveryFactory g_presetfactory(createClient);

bool clap_entry_init(const char* pluginPath);
void clap_entry_deinit();

/// The factory that has this id, or null.
const void* findFactory(const char* id, const clap_plugin_factory_t& plugins,
                        const clap_preset_discovery_factory_t& presets);

template <ClientFactory createClient>
const void* clap_factory_entry(const char* id) {
    return findFactory(id, g_factory<createClient>, g_presetfactory<createClient>);
}

template <ClientFactory createClient>
constexpr clap_plugin_entry_t makeClapEntry() {
    return {CLAP_VERSION, clap_entry_init, clap_entry_deinit, clap_factory_entry<createClient>};
}

}  // namespace ravok
