#include <gtest/gtest.h>

#include "host/presets.h"
#include "hosted_client.h"

namespace ravok {
namespace {

using Texts = std::vector<std::string>;

Texts featuresOf(const clap_plugin_descriptor_t& descriptor) {
    Texts features;
    for (const char* const* text = descriptor.features; *text; ++text) features.push_back(*text);
    return features;
}

TEST(Entry, KnowsItsFactoriesByTheirExactIds) {
    const HostedClient hosted;
    const auto find = hosted.module.entry().get_factory;
    EXPECT_NE(find("clap.plugin-factory"), nullptr);
    EXPECT_NE(find("clap.preset-discovery-factory/2"), nullptr);
    EXPECT_EQ(find("clap.preset-discovery-factory/2"),
              find("clap.preset-discovery-factory/draft-2"));
    for (const char* id : {"clap.preset-discovery-factory", "CLAP.PLUGIN-FACTORY", ""}) {
        EXPECT_EQ(find(id), nullptr) << id;
    }
}

TEST(PluginFactory, HasOnePluginAndMakesItOnlyByItsId) {
    HostedClient hosted;
    const clap_plugin_factory_t& factory = hosted.module.factory();
    EXPECT_EQ(factory.get_plugin_count(&factory), 1U);
    EXPECT_EQ(factory.get_plugin_descriptor(&factory, 0), hosted.instance.plugin()->desc);
    EXPECT_EQ(factory.get_plugin_descriptor(&factory, 1), nullptr);

    host::Services services({});
    EXPECT_EQ(factory.create_plugin(&factory, services.record(), "VENDOR.SCRIPTED"), nullptr);
    const clap_plugin_t* plugin =
        factory.create_plugin(&factory, services.record(), "vendor.scripted");
    ASSERT_NE(plugin, nullptr);
    plugin->destroy(plugin);
    EXPECT_EQ(services.takeLog(), Log{}) << "only init may call the host";
}

TEST(PluginFactory, DescribesAnInstrumentAndCutsLongTexts) {
    static const std::string longName(200, 'n');
    const PluginFactory factory([]() -> Owned<Client> {
        Script script = {.legalIO = {{0, 2}, {0, 1}}};
        script.info.pluginName = longName;
        script.info.isSynth = true;
        script.info.category = PluginCategory::instrumentSampler;
        return Client::create<ScriptedClient>(script);
    });
    const clap_plugin_descriptor_t& descriptor = *factory.get_plugin_descriptor(&factory, 0);
    EXPECT_EQ(descriptor.name, longName.substr(0, 127));
    EXPECT_STREQ(descriptor.version, "1.2.3");
    EXPECT_STREQ(descriptor.description, "No description.");
    for (const char* url : {descriptor.url, descriptor.manual_url, descriptor.support_url}) {
        EXPECT_STREQ(url, "https://example.org");
    }
    EXPECT_EQ(featuresOf(descriptor), (Texts{"instrument", "mono", "stereo", "sampler"}));
}

TEST(PluginFactory, LeavesOutFeaturesThatDoNotApply) {
    const PluginFactory factory([]() -> Owned<Client> {
        return Client::create<ScriptedClient>(Script{.legalIO = {{1, 2}, {0, 1}}});
    });
    EXPECT_EQ(featuresOf(*factory.get_plugin_descriptor(&factory, 0)), Texts{"audio-effect"});
}

// Each category by its number, with the feature that it adds after the kind and the channels.
TEST(PluginFactory, NamesEachCategoryByItsFeature) {
    const std::pair<int32_t, const char*> table[] = {
        {0, "analyzer"},     {1, "delay"},   {2, "distortion"},    {3, "compressor"},
        {4, "equalizer"},    {5, "utility"}, {6, "chorus"},        {7, "pitch-correction"},
        {8, "reverb"},       {9, nullptr},   {10, "drum-machine"}, {11, "sampler"},
        {12, "synthesizer"}, {13, nullptr},
    };
    static PluginCategory category;
    for (const auto& [number, feature] : table) {
        category = static_cast<PluginCategory>(number);
        const PluginFactory factory([]() -> Owned<Client> {
            Script script = {.legalIO = {{1, 2}}};
            script.info.category = category;
            return Client::create<ScriptedClient>(script);
        });
        const Texts features = featuresOf(*factory.get_plugin_descriptor(&factory, 0));
        Texts expected = {"audio-effect"};
        if (feature) expected.push_back(feature);
        EXPECT_EQ(features, expected) << number;
    }
}

TEST(Factories, AndTheEntryAreOfInterfaceVersion122) {
    const HostedClient hosted;
    const host::PresetBrowser browser(hosted.module);
    const clap_version_t versions[] = {hosted.module.entry().clap_version,
                                       hosted.module.descriptor().clap_version,
                                       browser.provider().desc->clap_version};
    for (const clap_version_t& version : versions) {
        EXPECT_EQ(std::tuple(version.major, version.minor, version.revision),
                  std::tuple(1U, 2U, 2U));
    }
}

TEST(Instance, AsksForTheHostsExtensionsAndFallsBackOnTheDraft) {
    HostedClient hosted({}, {.extensions = {"clap.preset-load.draft/2"}});
    hosted.instance.loadPreset("0");
    EXPECT_EQ(
        hosted.services.takeLog(),
        (Log{"get_extension clap.gui", "get_extension clap.latency", "get_extension clap.params",
             "get_extension clap.tail", "get_extension clap.preset-load/2",
             "get_extension clap.preset-load.draft/2", "preset loaded 0"}));
}

TEST(Instance, OffersTheExtensionsThatItsClientCanServe) {
    Script script;
    script.info.hasGUI = false;
    const HostedClient plain(script);
    for (const char* id :
         {"clap.params", "clap.audio-ports", "clap.latency", "clap.tail", "clap.state",
          "clap.preset-load/2", "clap.preset-load.draft/2", "clap.configurable-audio-ports/1",
          "clap.configurable-audio-ports.draft1"}) {
        EXPECT_TRUE(plain.instance.offers(id)) << id;
    }
    for (const char* id : {"clap.gui", "clap.note-ports", "clap.PARAMS", ""}) {
        EXPECT_FALSE(plain.instance.offers(id)) << id;
    }
}

TEST(PresetDiscovery, DescribesOneProvider) {
    const HostedClient hosted;
    const auto& factory = *static_cast<const clap_preset_discovery_factory_t*>(
        hosted.module.entry().get_factory(CLAP_PRESET_DISCOVERY_FACTORY_ID));
    EXPECT_EQ(factory.count(&factory), 1U);
    EXPECT_EQ(factory.get_descriptor(&factory, 1), nullptr);
    const clap_preset_discovery_indexer_t indexer{};
    EXPECT_EQ(factory.create(&factory, &indexer, "vendor.scripted"), nullptr);

    const host::PresetBrowser browser(hosted.module);
    const auto& descriptor = *browser.provider().desc;
    EXPECT_EQ((Texts{descriptor.id, descriptor.name, descriptor.vendor}),
              (Texts{"vendor.scripted.factory", "Ravok preset provider", "Vendor"}));
    ASSERT_EQ(browser.fileTypes().size(), 1U);
    const auto& type = browser.fileTypes()[0];
    EXPECT_EQ((Texts{type.name, type.description, type.file_extension}),
              (Texts{"Ravok CLAP chunk", "Ravok factory preset format", "patch"}));
    ASSERT_EQ(browser.locations().size(), 1U);
    const auto& place = browser.locations()[0];
    EXPECT_EQ(std::tuple(place.flags, std::string(place.name), place.kind, place.location),
              std::tuple(1U, "Factory presets", 1U, nullptr));
}

TEST(PresetDiscovery, ListsPresetsUntilTheHostRefusesOne) {
    const HostedClient hosted;
    auto first = std::make_unique<host::PresetBrowser>(hosted.module);
    const host::PresetBrowser second(hosted.module);
    first.reset();

    std::vector<host::ListedPreset> expected = {{"Default", "0", "clap:vendor.scripted", 1},
                                                {"Loud", "1", "clap:vendor.scripted", 1}};
    EXPECT_EQ(second.list(), expected);
    expected.pop_back();
    EXPECT_EQ(second.list(CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, 1), expected);
    EXPECT_EQ(second.list(CLAP_PRESET_DISCOVERY_LOCATION_FILE), std::nullopt);
}

}  // namespace
}  // namespace ravok
