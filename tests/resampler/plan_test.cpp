#include "resampler/plan.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "resampler/pass_order.h"

namespace {

struct Size {
    int width;
    int height;
};

resampler_plan planFor(Size from, Size to, resampler_pixel_layout layout = RESAMPLER_4CHANNEL,
                       resampler_filter filter = RESAMPLER_FILTER_MKS2013_HS, int splits = 1) {
    char neverTouched = 0;
    RESAMPLER_RESIZE record{.input_pixels = &neverTouched,
                            .input_width = from.width,
                            .input_height = from.height,
                            .output_pixels = &neverTouched,
                            .output_width = to.width,
                            .output_height = to.height,
                            .input_layout = layout,
                            .horizontal_filter = filter};
    EXPECT_GT(resampler_perform_build(record, splits), 0);
    return std::move(record.samplers);
}

TEST(Scale, IsRecognisedAsAFractionWithinTheLimit) {
    const struct {
        double value;
        uint32_t limit;
        bool found;
        std::array<uint32_t, 2> fraction;
    } cases[] = {
        {0.5, 100, true, {1, 2}},
        {100.0 / 128, 100, true, {25, 32}},
        {1139.0 / 759, 759, true, {1139, 759}},
        {3.14159265358979, 100, false, {314, 100}},
    };
    for (const auto& c : cases) {
        std::array<uint32_t, 2> fraction{};
        EXPECT_EQ(
            resampler_double_to_rational(c.value, c.limit, fraction[0], fraction[1], c.value >= 1),
            c.found);
        EXPECT_EQ(fraction, c.fraction);
    }
}

TEST(Plan, HasFoldedAndPackedWeights) {
    const float expected[6][4] = {
        {1.087778F, -0.075833F, -0.011944F, 0},
        {0.5F, 0.6075F, -0.1075F, 0},
        {-0.087778F, 0.973056F, 0.1625F, -0.047778F},
        {-0.047778F, 0.1625F, 0.973056F, -0.087778F},
        {0, -0.1075F, 0.6075F, 0.5F},
        {0, -0.011944F, -0.075833F, 1.087778F},
    };
    const resampler_plan plan = planFor({4, 4}, {6, 6});
    const resampler_table& table = plan->horizontal.table;
    ASSERT_EQ(table.coefficient_width, 4);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(table.contributors[n].first, 0);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(table.row(n)[i], expected[n][i], 1e-6) << n;
    }
    EXPECT_EQ(*table.row(6), 8888.0F);
}

TEST(Plan, SharesTheWeightsOfLikeAxes) {
    const resampler_plan plan = planFor({4, 4}, {6, 6});
    EXPECT_EQ(plan->vertical.table.coefficients, plan->horizontal.table.coefficients);
    EXPECT_EQ(resampler_period(plan->horizontal), 3);
    EXPECT_FALSE(plan->vertical_first);
    EXPECT_EQ(plan->ring_entry_bytes, 100);
    EXPECT_EQ(plan->ring_entries_allocated, 7);
    EXPECT_EQ(plan->ring_entry_count, 4);
}

TEST(Plan, ScattersBeyond32InputRowsToAnOutputRow) {
    EXPECT_FALSE(planFor({1, 160}, {1, 30})->vertical.scatters());
    EXPECT_TRUE(planFor({1, 161}, {1, 30})->vertical.scatters());

    const resampler_plan plan = planFor({1, 200}, {1, 20}, RESAMPLER_1CHANNEL);
    EXPECT_EQ(plan->vertical.filter_pixel_width, 60);
    EXPECT_EQ(plan->vertical.table.contributor_count, 260);
    EXPECT_EQ(plan->vertical.table.coefficient_width, 6);
    EXPECT_TRUE(plan->vertical_first);
    EXPECT_EQ(plan->ring_entry_bytes, 16);
    EXPECT_EQ(plan->ring_entry_count, 20);
}

/// What a tap costs, by class of resize and by channels in a working pixel (1, 2, 3, 4 and 7):
/// the first pass and then the second, when the rows go first, and likewise when the columns do.
/// Class 4 is never chosen.
constexpr float kTapCosts[8][5][4] = {
    {{1, 1, 0.3125F, 1},
     {0, 0.84375F, 0, 0.03125F},
     {0, 0.53125F, 0, 0.03125F},
     {0, 0.5F, 0, 0.71875F},
     {0, 0.59375F, 0, 0.96875F}},
    {{0.5625F, 0.59375F, 0, 0.96875F},
     {0.09375F, 0.9375F, 0, 0.78125F},
     {0.0625F, 0.96875F, 0, 0.53125F},
     {0.0625F, 0.84375F, 0, 0.875F},
     {0.0625F, 0.8125F, 0.0625F, 0.59375F}},
    {{1, 0.0625F, 0, 1},
     {0.875F, 0.21875F, 0, 0.96875F},
     {0.875F, 0.1875F, 0, 0.9375F},
     {1, 0.5F, 0.5F, 0.96875F},
     {0.75F, 0.4375F, 0.125F, 0.96875F}},
    {{0, 0.09375F, 1, 1},
     {0.09375F, 0.09375F, 1, 1},
     {0, 0.09375F, 1, 1},
     {1, 0.09375F, 0.3125F, 0.5F},
     {0.875F, 0.0625F, 0.1875F, 0.4375F}},
    {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
    {{0.03125F, 0.125F, 1, 1},
     {0.03125F, 0.125F, 1, 1},
     {0.03125F, 0.125F, 1, 1},
     {1, 0.03125F, 0.03125F, 0.53125F},
     {0.15625F, 0.125F, 1, 1}},
    {{0.0625F, 0.125F, 0, 1},
     {0.0625F, 0.125F, 0, 1},
     {0.0625F, 0.125F, 0, 1},
     {0.1875F, 0.125F, 0, 1},
     {0.0625F, 0.125F, 0, 1}},
    {{0, 1, 0, 0.03125F},
     {0, 1, 0, 0.53125F},
     {0, 1, 0, 0.5625F},
     {0, 1, 0.03125F, 0.1875F},
     {0, 1, 0.03125F, 0.34375F}},
};

resampler_sampler axis(int outputSize, float scale, int taps, bool scatters = false) {
    resampler_sampler sampler;
    sampler.scale_info.output_size = outputSize;
    sampler.scale_info.scale = scale;
    sampler.filter_pixel_width = taps;
    using enum resampler_gather_mode;
    sampler.gather_mode = scatters ? scatter : scale >= 1 ? enlarging : shrinking;
    return sampler;
}

/// The costs are compared as the floats they are, so that even ties come out the same.
TEST(Plan, OrdersThePassesByTheirCosts) {
    const struct {
        int resizeClass;
        int width;
        int height;
        float verticalScale;
        bool scatters;
    } cases[] = {
        {0, 50, 50, 0.125F, true}, {0, 50, 50, 1, true},      {1, 50, 50, 1, false},
        {1, 50, 50, 0.3F, false},  {2, 50, 50, 2, false},     {2, 50, 50, 1.01F, false},
        {3, 50, 50, 3, false},     {3, 50, 50, 2.5F, false},  {5, 50, 50, 4, false},
        {5, 50, 50, 3.9F, false},  {6, 50, 50, 4.01F, false}, {6, 5, 4, 0.5F, false},
        {6, 5, 4, 8, false},       {7, 4, 5, 0.5F, true},     {7, 4, 4, 2, false},
        {6, 100, 4, 0.3F, false},
    };
    // Wide enough apart that every weight tips some decision.
    constexpr float kHorizontalScales[] = {0.01F, 0.05F, 0.3F, 0.7F, 1, 1.5F, 6, 20, 75};
    int verticalFirst = 0;
    int checked = 0;
    for (const auto& c : cases) {
        for (const int channels : {1, 2, 3, 4, 7}) {
            const float(&w)[4] = kTapCosts[c.resizeClass][std::min(channels - 1, 4)];
            for (const float horizontalScale : kHorizontalScales) {
                for (int horizontalTaps = 1; horizontalTaps <= 48; ++horizontalTaps) {
                    for (int verticalTaps = 1; verticalTaps <= 48; ++verticalTaps) {
                        const auto hw = static_cast<float>(horizontalTaps);
                        const auto vw = static_cast<float>(verticalTaps);
                        const float horizontalCost = hw * w[0] + horizontalScale * vw * w[1];
                        const float verticalCost = vw * w[2] + c.verticalScale * hw * w[3];
                        const bool expected = verticalCost <= horizontalCost;
                        const bool chosen = resampler_is_vertical_first_cheaper(
                            axis(c.width, horizontalScale, horizontalTaps),
                            axis(c.height, c.verticalScale, verticalTaps, c.scatters), channels);
                        ASSERT_EQ(chosen, expected)
                            << "class " << c.resizeClass << ", " << channels << " channels, "
                            << horizontalTaps << " x " << verticalTaps << " taps, scales "
                            << horizontalScale << " x " << c.verticalScale;
                        verticalFirst += expected;
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(verticalFirst, checked / 10) << "both orders are chosen often";
    EXPECT_LT(verticalFirst, checked - checked / 10);
}

TEST(Plan, KeepsRingEntriesOffTheSameCacheSets) {
    EXPECT_EQ(planFor({1023, 100}, {1023, 50}, RESAMPLER_1CHANNEL)->ring_entry_bytes, 4096 + 192);
}

TEST(Plan, DealsOutBandsOfAtLeastFourRows) {
    const auto bandEnds = [](int rows, int splits) {
        const resampler_plan plan =
            planFor({8, 8}, {8, rows}, RESAMPLER_RGB, RESAMPLER_FILTER_DEFAULT, splits);
        std::vector<int> ends;
        for (const resampler_per_split_info& band : plan->split_info)
            ends.push_back(band.end_output_y);
        return ends;
    };
    EXPECT_EQ(bandEnds(3, 2), (std::vector{3}));
    EXPECT_EQ(bandEnds(14, 8), (std::vector{4, 9, 14}));
    EXPECT_EQ(bandEnds(100, 2), (std::vector{50, 100}));
}

}  // namespace
