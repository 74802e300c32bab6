#include "ravok/clap/preset_discovery.h"

#include <cstdio>
#include <string>
#include <utility>

#include "ravok/client/text.h"
#include "ravok/cpu/fp_control.h"

namespace ravok {

namespace {

using Provider = clap_preset_discovery_provider_t;
using ProviderDescriptor = clap_preset_discovery_provider_descriptor_t;
using Indexer = clap_preset_discovery_indexer_t;
using Receiver = clap_preset_discovery_metadata_receiver_t;

constexpr clap_preset_discovery_filetype_t kFileType = {
    .name = "Ravok CLAP chunk",
    .description = "Ravok factory preset format",
    .file_extension = "patch",
};

constexpr clap_preset_discovery_location_t kFactoryLocation = {
    .flags = CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT,
    .name = "Factory presets",
    .kind = CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
    .location = nullptr,
};

/// Lists the presets of a client of its own, which is never activated. A preset's key is its index
/// in decimal, which `CLAPState::loadPreset` reads back.
class CLAPPresetProvider {
public:
    CLAPPresetProvider(Owned<Client> client, const ProviderDescriptor& descriptor,
                       const Indexer& indexer);

    const Provider* table() const { return &table_; }

    bool init() {
        const ScopedLock lock(lock_);
        indexer_.declare_filetype(&indexer_, &kFileType);
        indexer_.declare_location(&indexer_, &kFactoryLocation);
        return true;
    }

    bool get_metadata(uint32_t locationKind, const Receiver& receiver) {
        const ScopedLock lock(lock_);
        if (locationKind != CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) return false;

        int index = 0;
        for (const Preset& preset : client_->presetBank().presets()) {
            char key[16];
            std::snprintf(key, sizeof key, "%d", index++);
            if (!receiver.begin_preset(&receiver, preset.name.c_str(), key)) break;
            receiver.add_plugin_id(&receiver, &pluginId_);
            receiver.set_flags(&receiver, CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT);
        }
        return true;
    }

private:
    UncheckedMutex lock_;
    const Indexer& indexer_;
    Owned<Client> client_;
    std::string clapIdentifier_;
    clap_universal_plugin_id_t pluginId_;
    Provider table_;
};

CLAPPresetProvider* providerOf(const Provider* provider) {
    return static_cast<CLAPPresetProvider*>(provider->provider_data);
}

bool provider_init(const Provider* provider) {
    const FloatingPointGuard guard;
    return providerOf(provider)->init();
}

void provider_destroy(const Provider* provider) {
    const FloatingPointGuard guard;
    DestroyFree()(providerOf(provider));
}

bool provider_get_metadata(const Provider* provider, uint32_t kind, const char* /*location*/,
                           const Receiver* receiver) {
    const FloatingPointGuard guard;
    return providerOf(provider)->get_metadata(kind, *receiver);
}

const void* provider_get_extension(const Provider* /*provider*/, const char* /*id*/) {
    return nullptr;
}

CLAPPresetProvider::CLAPPresetProvider(Owned<Client> client, const ProviderDescriptor& descriptor,
                                       const Indexer& indexer)
    : indexer_(indexer),
      client_(std::move(client)),
      clapIdentifier_(client_->info().clapIdentifier),
      pluginId_{"clap", clapIdentifier_.c_str()},
      table_{.desc = &descriptor,
             .provider_data = this,
             .init = provider_init,
             .destroy = provider_destroy,
             .get_metadata = provider_get_metadata,
             .get_extension = provider_get_extension} {}

}  // namespace

void PresetDiscoveryFactory::Descriptor::fill(const Client& client) {
    copyText(client.info().clapPresetProviderIdentifier, id);
    copyText(client.info().vendorName, vendor);
    record = {CLAP_VERSION, id, "Ravok preset provider", vendor};
}

uint32_t PresetDiscoveryFactory::preset_discovery_count(Self /*factory*/) {
    return 1;
}

const ProviderDescriptor* PresetDiscoveryFactory::preset_discovery_get_descriptor(Self factory,
                                                                                  uint32_t index) {
    const FloatingPointGuard guard;
    return static_cast<const PresetDiscoveryFactory*>(factory)->descriptor_.describe(index);
}

const Provider* PresetDiscoveryFactory::preset_discovery_create(Self factory,
                                                                const Indexer* indexer,
                                                                const char* providerId) {
    const FloatingPointGuard guard;
    const auto& descriptor = static_cast<const PresetDiscoveryFactory*>(factory)->descriptor_;
    Owned<Client> client = descriptor.createClient(providerId);
    if (!client) return nullptr;
    // The host owns the provider from here until it calls `destroy`.
    return mallocNew<CLAPPresetProvider>(std::move(client), descriptor.record(), *indexer)
        .release()
        ->table();
}

}  // namespace ravok
