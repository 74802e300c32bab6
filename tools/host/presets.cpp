#include "host/presets.h"

#include "host/require.h"

namespace host {

namespace {

using Indexer = const clap_preset_discovery_indexer_t*;
using Receiver = const clap_preset_discovery_metadata_receiver_t*;

struct Listing {
    std::vector<ListedPreset> presets;
    size_t limit;
};

PresetBrowser& browserOf(Indexer indexer) {
    return *static_cast<PresetBrowser*>(indexer->indexer_data);
}

Listing& listingOf(Receiver receiver) {
    return *static_cast<Listing*>(receiver->receiver_data);
}

bool beginPreset(Receiver receiver, const char* name, const char* key) {
    Listing& listing = listingOf(receiver);
    if (listing.presets.size() == listing.limit) return false;
    listing.presets.push_back({name, key});
    return true;
}

void addPluginId(Receiver receiver, const clap_universal_plugin_id_t* id) {
    listingOf(receiver).presets.back().pluginId = std::string(id->abi) + ":" + id->id;
}

void setFlags(Receiver receiver, uint32_t flags) {
    listingOf(receiver).presets.back().flags = flags;
}

template <class... Args>
void ignore(Args...) {}

}  // namespace

PresetBrowser::PresetBrowser(const Module& module) : indexer_(makeIndexer()) {
    const auto& factory = required<clap_preset_discovery_factory_t>(
        module.entry().get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID), "get_factory");
    const auto& descriptor = required<clap_preset_discovery_provider_descriptor_t>(
        factory.get_descriptor(&factory, 0), "describing the preset provider");
    provider_ = factory.create(&factory, &indexer_, descriptor.id);
    require(provider_ && provider_->init(provider_), "creating the preset provider");
}

clap_preset_discovery_indexer_t PresetBrowser::makeIndexer() {
    const auto declareFileType = [](Indexer indexer, const clap_preset_discovery_filetype_t* type) {
        browserOf(indexer).fileTypes_.push_back(*type);
        return true;
    };
    const auto declareLocation = [](Indexer indexer,
                                    const clap_preset_discovery_location_t* place) {
        browserOf(indexer).locations_.push_back(*place);
        return true;
    };
    return {.clap_version = CLAP_VERSION,
            .name = "Ravok host",
            .vendor = "Oskelin",
            .url = "",
            .version = "1.0.0",
            .indexer_data = this,
            .declare_filetype = declareFileType,
            .declare_location = declareLocation,
            .declare_soundpack = [](Indexer, const auto*) { return false; },
            .get_extension = [](Indexer, const char*) -> const void* { return nullptr; }};
}

std::optional<std::vector<ListedPreset>> PresetBrowser::list(uint32_t kind, size_t limit) const {
    Listing listing = {{}, limit};
    const clap_preset_discovery_metadata_receiver_t receiver = {
        .receiver_data = &listing,
        .on_error = ignore,
        .begin_preset = beginPreset,
        .add_plugin_id = addPluginId,
        .set_soundpack_id = ignore,
        .set_flags = setFlags,
        .add_creator = ignore,
        .set_description = ignore,
        .set_timestamps = ignore,
        .add_feature = ignore,
        .add_extra_info = ignore,
    };
    if (!provider_->get_metadata(provider_, kind, nullptr, &receiver)) return std::nullopt;
    return listing.presets;
}

}  // namespace host
