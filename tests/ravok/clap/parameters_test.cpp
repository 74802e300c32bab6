#include <gtest/gtest.h>

#include <cmath>

#include "hosted_client.h"

namespace ravok {
namespace {

class Parameters : public testing::Test, public HostedClient {
protected:
    const clap_plugin_params_t& params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
};

TEST_F(Parameters, AreDescribedByKind) {
    using Row = std::tuple<std::string, uint32_t, double, double, double>;
    std::vector<Row> rows;
    for (const clap_param_info_t& info : instance.parameters()) {
        EXPECT_EQ(info.id, rows.size());
        rows.emplace_back(info.name, info.flags, info.min_value, info.max_value,
                          std::round(info.default_value * 1e4) / 1e4);
    }
    EXPECT_EQ(rows, (std::vector<Row>{{"Gain", 0x8020, 0, 1, 0.2512},
                                      {"Frequency", 0x8020, 0, 1, 0.25},
                                      {"Steps", 0x8001, -2, 6, 2},
                                      {"Shape", 0x18021, 0, 2, 1},
                                      {"Switch", 0x8021, 0, 1, 1},
                                      {"Only choice", 0x18021, 0, 0, 0}}));
}

TEST_F(Parameters, AFloatCrossesPlainUntilItsDescriptionIsRead) {
    instance.setValue(kFrequency, 400);
    EXPECT_EQ(instance.value(kFrequency), 400);
    EXPECT_EQ(instance.valueToText(kFrequency, 300), "300.00 hz");
    EXPECT_EQ(instance.textToValue(kFrequency, "300"), 300);

    clap_param_info_t info;
    ASSERT_TRUE(params.get_info(instance.plugin(), kFrequency, &info));
    EXPECT_EQ(instance.value(kFrequency), 0.75);
    EXPECT_EQ(instance.valueToText(kFrequency, 0.5), "300.00 hz");
    EXPECT_EQ(instance.textToValue(kFrequency, "300"), 0.5);
    instance.setValue(kFrequency, 1);
    EXPECT_EQ(client.param(kFrequency).getPlain(), 500);
    EXPECT_EQ(instance.value(kGain), 0) << "the others stay plain";
}

TEST_F(Parameters, DiscreteOnesAlwaysCrossPlain) {
    instance.parameters();
    const std::tuple<uint32_t, double, double, const char*> cases[] = {
        {kSteps, -1.9, -1, "-1"}, {kSteps, 1e300, 6, "6"},  {kShape, 2, 2, "square"},
        {kSwitch, 0.4, 0, "no"},  {kSwitch, 0.5, 1, "yes"}, {kOnlyChoice, 1, 0, "only"},
    };
    for (const auto& [id, sent, taken, text] : cases) {
        instance.setValue(id, sent);
        EXPECT_EQ(instance.value(id), taken);
        EXPECT_EQ(instance.valueToText(id, sent), text);
        EXPECT_EQ(instance.textToValue(id, text), taken);
    }
    EXPECT_EQ(instance.textToValue(kShape, "triangle"), std::nullopt);
}

TEST_F(Parameters, IgnoreNotANumberInEitherForm) {
    const host::Bytes before = instance.saveState();
    for (int round = 0; round < 2; ++round) {
        for (uint32_t id = 0; id != kParameterCount; ++id) instance.setValue(id, NAN);
        EXPECT_EQ(instance.saveState(), before);
        instance.parameters();
    }
}

TEST_F(Parameters, RefuseAnUnknownIdAndKeepToTheHostsBuffer) {
    const clap_plugin_t* plugin = instance.plugin();
    clap_param_info_t info;
    double value = 0;
    char text[5];
    for (const uint32_t id : {uint32_t{kParameterCount}, CLAP_INVALID_ID}) {
        EXPECT_FALSE(params.get_info(plugin, id, &info));
        EXPECT_FALSE(params.get_value(plugin, id, &value));
        EXPECT_FALSE(params.value_to_text(plugin, id, 0, text, sizeof text));
        EXPECT_FALSE(params.text_to_value(plugin, id, "0", &value));
    }
    EXPECT_TRUE(params.value_to_text(plugin, kFrequency, 300, text, sizeof text));
    EXPECT_STREQ(text, "300.");
}

}  // namespace
}  // namespace ravok
