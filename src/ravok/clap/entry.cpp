#include "ravok/clap/entry.h"

#include "ravok/clap/boundary.h"

namespace ravok {

bool clap_entry_init(const char* /*pluginPath*/) {
    return true;
}

void clap_entry_deinit() {}

const void* findFactory(const char* id, const clap_plugin_factory_t& plugins,
                        const clap_preset_discovery_factory_t& presets) {
    const std::string_view name = hostText(id);
    if (name == CLAP_PLUGIN_FACTORY_ID) return &plugins;
    if (name == CLAP_PRESET_DISCOVERY_FACTORY_ID ||
        name == CLAP_PRESET_DISCOVERY_FACTORY_ID_DRAFT) {
        return &presets;
    }
    return nullptr;
}

}  // namespace ravok
