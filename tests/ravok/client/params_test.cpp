#include "ravok/client/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ravok {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::string_view kFiveLabels[] = {"SOFT", "SWEET", "LUSH", "HYPE", "GRITTY"};

class Params : public testing::Test {
protected:
    static std::string textAt(const Parameter& parameter, double normalized) {
        char text[32];
        parameter.stringFromNormalizedValue(normalized, text);
        return text;
    }

    LinearFloatParameter linear{0, "Linear", "hz", 300, 12050, 12050};
    LogFloatParameter logarithmic{0, "Log", "hz", 20, 20000, 200};
    LogFloatParameterEx shifted{0, "Shifted", "", 0, 9999, 0, 2, 1};
    GainParameter gain{0, "Gain", 24, 0, 2};
    PowFloatParameter power{0, "Power", "", 10, 90, 10, 3};
    BipolarFloatParameter bipolar{0, "Bipolar", "", -8, 8, 0, 2};
    IntegerParameter integer{0, "Integer", "", -10, 10, 3};
    EnumParameter choice{0, "Choice", kFiveLabels, 2};
    BoolParameter toggle{0, "Toggle", "", false};
};

TEST_F(Params, MapBothWaysThroughWorkedPoints) {
    const struct {
        const Parameter& parameter;
        double normalized, plain;
    } points[] = {
        {linear, 0.5, 6175},
        {logarithmic, 1.0 / 3, 200},
        {shifted, 0.5, 9},  // 10000^(1/4) - 1
        {gain, 1, 24},
        {gain, 0.5, 24 + 20 * std::log10(0.25)},
        {gain, std::pow(10, -24.0 / 40), 0},
        {power, 0.5, 20},
        {bipolar, 0.25, -2},
        {bipolar, 0.5, 0},
        {bipolar, 0.75, 2},
        {integer, 0.25, -5},
        {choice, 0.5, 2},
        {toggle, 1, 1},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.parameter.name());
        EXPECT_NEAR(point.parameter.fromNormalized(point.normalized), point.plain, 1e-9);
        EXPECT_NEAR(point.parameter.toNormalized(point.plain), point.normalized, 1e-12);
    }
}

TEST_F(Params, StayWithinTheirRangeWhateverIsSet) {
    for (Parameter* parameter :
         std::initializer_list<Parameter*>{&linear, &logarithmic, &shifted, &gain, &power, &bipolar,
                                           &integer, &choice, &toggle}) {
        SCOPED_TRACE(parameter->name());
        const Parameter::Range range = parameter->range();
        parameter->setFromHost(kNaN);
        parameter->setFromGUI(kNaN);
        EXPECT_EQ(parameter->getPlain(), range.initial);

        for (const double beyond : {1.5, 1e300, kInfinity}) {
            parameter->setFromHost(-beyond);
            EXPECT_EQ(parameter->getPlain(), range.minimum);
            parameter->setFromHost(beyond);
            EXPECT_LE(parameter->getPlain(), range.maximum);
            EXPECT_NEAR(parameter->getPlain(), range.maximum, 1e-9);
        }
        parameter->setFromGUI(1e9);
        EXPECT_EQ(parameter->getPlain(), range.maximum);
        EXPECT_EQ(parameter->toNormalized(-1e9), 0);
    }
}

TEST_F(Params, DiscreteKindsRoundHalvesAwayFromZero) {
    EXPECT_EQ(choice.fromNormalized(0.625), 3);
    EXPECT_EQ(choice.fromNormalized(0.6), 2);
    EXPECT_EQ(integer.fromNormalized(0.375), -3);
    EXPECT_EQ(toggle.fromNormalized(0.5), 1);
    EXPECT_EQ(toggle.fromNormalized(0.499), 0);
}

TEST_F(Params, AnEnumerationClampsItsDefaultAndMayHaveOneLabel) {
    EXPECT_EQ(EnumParameter(0, "", kFiveLabels, 9).value(), 4);
    EXPECT_EQ(EnumParameter(0, "", kFiveLabels, -1).value(), 0);

    EnumParameter single(0, "", std::span(kFiveLabels, 1), 0);
    EXPECT_TRUE(std::isnan(single.getNormalized()));
    single.setFromHost(1);
    EXPECT_EQ(single.value(), 0);
    EXPECT_EQ(textAt(single, single.getNormalized()), "SOFT");
}

TEST_F(Params, Print) {
    EXPECT_EQ(textAt(linear, 0.5), "6175.00");
    EXPECT_EQ(textAt(gain, 1), "24.0");
    EXPECT_EQ(textAt(gain, gain.toNormalized(-0.049)), "0.0");
    EXPECT_EQ(textAt(gain, gain.toNormalized(-0.051)), "-0.1");
    EXPECT_EQ(textAt(gain, 0), "-inf");
    EXPECT_EQ(textAt(gain, -1), "-inf");
    EXPECT_EQ(textAt(integer, 0.25), "-5");
    EXPECT_EQ(textAt(choice, 0.625), "HYPE");
    EXPECT_EQ(textAt(toggle, 0.5), "yes");
    EXPECT_EQ(textAt(toggle, 0), "no");
}

TEST_F(Params, CutTheirTextToTheBuffer) {
    char text[4];
    linear.toDisplayN(text);
    EXPECT_STREQ(text, "120");
    choice.toDisplayN(text);
    EXPECT_STREQ(text, "LUS");
    linear.toDisplayN({text, 0});
    toggle.toDisplayN({text, 0});
    EXPECT_STREQ(text, "LUS");
}

TEST_F(Params, ReadNumbersLenientlyAndWordsExactly) {
    const struct {
        const Parameter& parameter;
        std::string text;
        std::optional<double> normalized;
    } cases[] = {
        {linear, "6175 hz", 0.5},
        {linear, "1.205e4", 1},
        {linear, "abc", 0},
        {linear, std::string(127, '9'), 1},
        {linear, std::string(128, '9'), std::nullopt},
        {gain, "-inf dB", 0},
        {integer, " -0x5", 0.25},
        {integer, "5.9", 0.75},
        {integer, "99999999999", 1},
        {choice, "LUSH", 0.5},
        {choice, "lush", std::nullopt},
        {choice, "2", std::nullopt},
        {toggle, "yes", 1},
        {toggle, "no", 0},
        {toggle, "Yes", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.parameter.normalizedValueFromString(c.text), c.normalized) << c.text;
    }
}

}  // namespace
}  // namespace ravok
