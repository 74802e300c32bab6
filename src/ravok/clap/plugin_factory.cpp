#include "ravok/clap/plugin_factory.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ravok/clap/clap_client.h"
#include "ravok/client/text.h"
#include "ravok/cpu/fp_control.h"

namespace ravok {

namespace {

/// Null for a category that CLAP has no word for.
const char* featureOf(PluginCategory category) {
    switch (category) {
        case PluginCategory::effectAnalysis: return "analyzer";
        case PluginCategory::effectDelay: return "delay";
        case PluginCategory::effectDistortion: return "distortion";
        case PluginCategory::effectDynamics: return "compressor";
        case PluginCategory::effectEqualizer: return "equalizer";
        case PluginCategory::effectUtility: return "utility";
        case PluginCategory::effectModulation: return "chorus";
        case PluginCategory::effectPitch: return "pitch-correction";
        case PluginCategory::effectReverb: return "reverb";
        case PluginCategory::instrumentDrums: return "drum-machine";
        case PluginCategory::instrumentSampler: return "sampler";
        case PluginCategory::instrumentSynthesizer: return "synthesizer";
        case PluginCategory::effectOther:
        case PluginCategory::instrumentOther: return nullptr;
    }
    fatal("unknown plug-in category");
}

/// An effect takes as many channels as it gives; an instrument takes none.
bool offersChannels(const Client& client, int count) {
    const LegalIO wanted = {client.info().isSynth ? 0 : count, count};
    const std::span<const LegalIO> legal = client.legalIO();
    return std::find(legal.begin(), legal.end(), wanted) != legal.end();
}

}  // namespace

void PluginFactory::Descriptor::fill(const Client& client) {
    const PluginInfo& info = client.info();
    copyText(info.clapIdentifier, id);
    copyText(info.pluginName, name);
    copyText(info.vendorName, vendor);
    copyText(info.pluginHomepage, homepage);
    std::snprintf(version, sizeof version, "%d.%d.%d", info.publicVersion.major,
                  info.publicVersion.minor, info.publicVersion.patch);
    listFeatures(client);
    record = {.clap_version = CLAP_VERSION,
              .id = id,
              .name = name,
              .vendor = vendor,
              .url = homepage,
              .manual_url = homepage,
              .support_url = homepage,
              .version = version,
              .description = "No description.",
              .features = features};
}

void PluginFactory::Descriptor::listFeatures(const Client& client) {
    const char** next = features;
    *next++ = client.info().isSynth ? "instrument" : "audio-effect";
    if (offersChannels(client, 1)) *next++ = "mono";
    if (offersChannels(client, 2)) *next++ = "stereo";
    if (const char* feature = featureOf(client.info().category)) *next++ = feature;
    *next = nullptr;
}

uint32_t PluginFactory::factory_get_plugin_count(const clap_plugin_factory_t* /*factory*/) {
    return 1;
}

const clap_plugin_descriptor_t* PluginFactory::factory_get_plugin_descriptor(
    const clap_plugin_factory_t* factory, uint32_t index) {
    const FloatingPointGuard guard;
    return static_cast<const PluginFactory*>(factory)->descriptor_.describe(index);
}

const clap_plugin_t* PluginFactory::factory_create_plugin(const clap_plugin_factory_t* factory,
                                                          const clap_host_t* host,
                                                          const char* pluginId) {
    const FloatingPointGuard guard;
    const auto& descriptor = static_cast<const PluginFactory*>(factory)->descriptor_;
    Owned<Client> client = descriptor.createClient(pluginId);
    if (!client) return nullptr;
    // The host owns the instance from here until it calls `destroy`.
    return mallocNew<CLAPClient>(std::move(client), descriptor.record(), *host)
        .release()
        ->get_clap_plugin();
}

}  // namespace ravok
