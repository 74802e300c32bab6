#pragma once

#include <cstdint>

#include "ravok/clap/abi/preset_discovery.h"
#include "ravok/clap/static_descriptor.h"

namespace ravok {

/// Lets a host list the factory presets without making an instance; for any thread.
class PresetDiscoveryFactory : public clap_preset_discovery_factory_t {
public:
    constexpr explicit PresetDiscoveryFactory(ClientFactory createClient)
        : clap_preset_discovery_factory_t{preset_discovery_count, preset_discovery_get_descriptor,
                                          preset_discovery_create},
          descriptor_(createClient) {}

private:
    struct Descriptor {
        void fill(const Client& client);

        clap_preset_discovery_provider_descriptor_t record;
        char id[128];
        char vendor[128];
    };

    static uint32_t preset_discovery_count(Self factory);
    static const clap_preset_discovery_provider_descriptor_t* preset_discovery_get_descriptor(
        Self factory, uint32_t index);
    static const clap_preset_discovery_provider_t* preset_discovery_create(
        Self factory, const clap_preset_discovery_indexer_t* indexer, const char* providerId);

    StaticDescriptor<Descriptor> descriptor_;
};

}  // namespace ravok
