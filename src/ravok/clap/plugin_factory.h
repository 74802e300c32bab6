#pragma once

#include <cstdint>

#include "ravok/clap/abi/plugin.h"
#include "ravok/clap/static_descriptor.h"

namespace ravok {

/// Announces one plug-in and makes its instances; for any thread.
class PluginFactory : public clap_plugin_factory_t {
public:
    constexpr explicit PluginFactory(ClientFactory createClient)
        : clap_plugin_factory_t{factory_get_plugin_count, factory_get_plugin_descriptor,
                                factory_create_plugin},
          descriptor_(createClient) {}

private:
    struct Descriptor {
        void fill(const Client& client);
        void listFeatures(const Client& client);

        clap_plugin_descriptor_t record;
        char id[128];
        char name[128];
        char vendor[128];
        char homepage[256];
        char version[64];
        const char* features[8];
    };

    static uint32_t factory_get_plugin_count(const clap_plugin_factory_t* factory);
    static const clap_plugin_descriptor_t* factory_get_plugin_descriptor(
        const clap_plugin_factory_t* factory, uint32_t index);
    static const clap_plugin_t* factory_create_plugin(const clap_plugin_factory_t* factory,
                                                      const clap_host_t* host,
                                                      const char* pluginId);

    StaticDescriptor<Descriptor> descriptor_;
};

}  // namespace ravok
