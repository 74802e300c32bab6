#include "resampler/plan.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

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
