#pragma once

#include <cstdint>

#include "ravok/clap/abi/plugin.h"

// CLAP 1.2.2: how a host lists presets without making an instance.

inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID[] = "clap.preset-discovery-factory/2";
inline constexpr char CLAP_PRESET_DISCOVERY_FACTORY_ID_DRAFT[] =
    "clap.preset-discovery-factory/draft-2";

inline constexpr uint32_t CLAP_PRESET_DISCOVERY_LOCATION_FILE = 0;
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN = 1;
inline constexpr uint32_t CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT = 1;

struct clap_universal_plugin_id_t {
    const char* abi;
    const char* id;
};

struct clap_preset_discovery_filetype_t {
    const char* name;
    const char* description;
    const char* file_extension;
};

struct clap_preset_discovery_location_t {
    uint32_t flags;
    const char* name;
    uint32_t kind;
    const char* location;
};

struct clap_preset_discovery_soundpack_t;

struct clap_preset_discovery_indexer_t {
    using Self = const clap_preset_discovery_indexer_t*;

    clap_version_t clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexer_data;
    bool (*declare_filetype)(Self, const clap_preset_discovery_filetype_t* filetype);
    bool (*declare_location)(Self, const clap_preset_discovery_location_t* location);
    bool (*declare_soundpack)(Self, const clap_preset_discovery_soundpack_t* soundpack);
    const void* (*get_extension)(Self, const char* id);
};

struct clap_preset_discovery_metadata_receiver_t {
    using Self = const clap_preset_discovery_metadata_receiver_t*;

    void* receiver_data;
    void (*on_error)(Self, int32_t osError, const char* message);
    bool (*begin_preset)(Self, const char* name, const char* key);
    void (*add_plugin_id)(Self, const clap_universal_plugin_id_t* id);
    void (*set_soundpack_id)(Self, const char* id);
    void (*set_flags)(Self, uint32_t flags);
    void (*add_creator)(Self, const char* creator);
    void (*set_description)(Self, const char* description);
    void (*set_timestamps)(Self, uint64_t created, uint64_t modified);
    void (*add_feature)(Self, const char* feature);
    void (*add_extra_info)(Self, const char* key, const char* value);
};

struct clap_preset_discovery_provider_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
};

struct clap_preset_discovery_provider_t {
    using Self = const clap_preset_discovery_provider_t*;

    const clap_preset_discovery_provider_descriptor_t* desc;
    void* provider_data;
    bool (*init)(Self);
    void (*destroy)(Self);
    bool (*get_metadata)(Self, uint32_t kind, const char* location,
                         const clap_preset_discovery_metadata_receiver_t* receiver);
    const void* (*get_extension)(Self, const char* id);
};

struct clap_preset_discovery_factory_t {
    using Self = const clap_preset_discovery_factory_t*;

    uint32_t (*count)(Self);
    const clap_preset_discovery_provider_descriptor_t* (*get_descriptor)(Self, uint32_t index);
    const clap_preset_discovery_provider_t* (*create)(
        Self, const clap_preset_discovery_indexer_t* indexer, const char* providerId);
};
