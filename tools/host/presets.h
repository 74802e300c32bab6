#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/module.h"
#include "ravok/clap/abi/preset_discovery.h"

namespace host {

struct ListedPreset {
    std::string name;
    std::string key;         ///< for `Instance::loadPreset`
    std::string pluginId{};  ///< as "abi:id"
    uint32_t flags = 0;

    bool operator==(const ListedPreset&) const = default;
};

/// A binary's first preset provider, initialised, as a workstation's browser uses it.
class PresetBrowser {
public:
    explicit PresetBrowser(const Module& module);
    ~PresetBrowser() { provider_->destroy(provider_); }
    PresetBrowser(const PresetBrowser&) = delete;
    PresetBrowser& operator=(const PresetBrowser&) = delete;

    const clap_preset_discovery_provider_t& provider() const { return *provider_; }

    // What the provider declared. The texts are the binary's own.

    const std::vector<clap_preset_discovery_filetype_t>& fileTypes() const { return fileTypes_; }
    const std::vector<clap_preset_discovery_location_t>& locations() const { return locations_; }

    /// Refuses presets beyond `limit`. Nothing when the provider refuses the kind of location.
    std::optional<std::vector<ListedPreset>> list(
        uint32_t kind = CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, size_t limit = SIZE_MAX) const;

private:
    clap_preset_discovery_indexer_t makeIndexer();

    std::vector<clap_preset_discovery_filetype_t> fileTypes_;
    std::vector<clap_preset_discovery_location_t> locations_;
    clap_preset_discovery_indexer_t indexer_;
    const clap_preset_discovery_provider_t* provider_;
};

}  // namespace host
