#include "ravok/core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ravok {
namespace {

TEST(ParseNumberLiteral, ReadsTheLongestNumberAtTheStart) {
    using enum NumberSyntax;
    const struct {
        std::string text;
        NumberSyntax syntax;
        double value;
        size_t end;
    } cases[] = {
        {"  -0x1Fp2", floating, -124, 9},
        {"0X.8", floating, 0.5, 4},
        {"+1e3", floating, 1000, 4},
        {"12.5E-1 dB", floating, 1.25, 7},
        {"12abc", floating, 12, 2},
        {"7e", floating, 7, 2},
        {"Infinity", floating, INFINITY, 8},
        {"-infinite", floating, -INFINITY, 4},
        {"1e99999999999", floating, INFINITY, 13},
        {"0e999", floating, 0, 5},
        {"0." + std::string(400, '5'), floating, 5.0 / 9, 402},
        {"abc", floating, 0, 0},
        {"\v1", floating, 0, 0},
        {"", floating, 0, 0},
        {"-3.9", integer, -3, 2},
        {"inf", integer, 0, 0},
        {"99999999999", integer, 2147483647, 11},
        {"-0xffffffffff", integer, -2147483648.0, 13},
    };
    for (const auto& c : cases) {
        const ParsedNumber parsed = parseNumberLiteral(c.text, c.syntax);
        if (parsed.value != c.value) {
            EXPECT_NEAR(parsed.value, c.value, 1e-14) << c.text;
        }
        EXPECT_EQ(parsed.end, c.end) << c.text;
    }
    EXPECT_TRUE(std::isnan(parseNumberLiteral("NaN", floating).value));
}

TEST(NormalizePhase, WrapsToPlusOrMinusPi) {
    EXPECT_NEAR(normalizePhase(7.0F), 0.7168145, 1e-6);
    EXPECT_NEAR(normalizePhase(3.2F), -3.0831854, 1e-6);
}

}  // namespace
}  // namespace ravok
