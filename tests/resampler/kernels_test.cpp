#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "resampler/filters.h"
#include "resampler/horizontal_kernels.h"
#include "resampler/vertical_kernels.h"
#include "support/plain_resampler.h"

namespace {

std::vector<float> randomFloats(size_t count, std::mt19937& random) {
    std::vector<float> values(count);
    for (float& value : values) value = std::uniform_real_distribution<float>(-1, 1)(random);
    return values;
}

TEST(Filters, FollowTheirDefinitionsAndEndWithinTheirSupports) {
    constexpr float kScale = 0.5F;
    for (int id = RESAMPLER_FILTER_TRAPEZOID; id < RESAMPLER_FILTER_POINT; ++id) {
        const float support = resampler_builtin_supports[id](kScale, nullptr);
        const auto kernel = [&](float x) {
            return resampler_builtin_kernels[id](x, kScale, nullptr);
        };
        for (int step = -192; step <= 192; ++step) {
            const float x = static_cast<float>(step) / 32;
            ASSERT_NEAR(kernel(x), support::plainKernel(resampler_filter{id}, x, kScale), 1e-6)
                << "filter " << id << " at " << x;
            ASSERT_TRUE(std::abs(x) < support || kernel(x) == 0) << "filter " << id << " at " << x;
        }
        EXPECT_EQ(kernel(1e-30F), kernel(0)) << "filter " << id;
    }
}

/// Their rounding shows in the weights, so the kernels must match the formulas bit for bit.
TEST(Filters, RoundLikeTheirFormulas) {
    std::mt19937 random(1);
    std::vector<float> distances;
    for (int step = -200; step <= 200; ++step) distances.push_back(static_cast<float>(step) / 40);
    for (int i = 0; i < 4000; ++i)
        distances.push_back(std::uniform_real_distribution<float>(-5, 5)(random));
    for (const float edge : {0.5F, 1.0F, 1.5F, 2.0F, 2.5F, 3.0F, 3.5F, 4.0F, 4.5F}) {
        distances.push_back(std::nextafter(edge, 0.0F));
        distances.push_back(std::nextafter(edge, 5.0F));
    }
    distances.push_back(0x1p-59F);
    for (const float scale : {1.0F, 0.5F, 0.3F}) {
        for (int id = RESAMPLER_FILTER_TRAPEZOID; id <= RESAMPLER_FILTER_POINT; ++id) {
            for (const float x : distances) {
                const float weight = resampler_builtin_kernels[id](x, scale, nullptr);
                ASSERT_EQ(std::bit_cast<uint32_t>(weight),
                          std::bit_cast<uint32_t>(support::roundedKernel(id, x, scale)))
                    << "filter " << id << " at " << x << " gives " << weight;
            }
        }
    }
}

TEST(Filters, HaveTheirSupports) {
    for (const float scale : {1.0F, 0.7F, 0.01F}) {
        for (int id = RESAMPLER_FILTER_TRAPEZOID; id <= RESAMPLER_FILTER_POINT; ++id) {
            EXPECT_EQ(resampler_builtin_supports[id](scale, nullptr),
                      support::writtenSupport(id, scale))
                << id;
        }
    }
}

TEST(Edges, MapIndicesBackIntoThePicture) {
    const struct {
        resampler_edge edge;
        int index;
        int expected;
    } cases[] = {
        {RESAMPLER_EDGE_CLAMP, -3, 0},   {RESAMPLER_EDGE_CLAMP, 7, 4},
        {RESAMPLER_EDGE_REFLECT, -1, 1}, {RESAMPLER_EDGE_REFLECT, -5, 4},
        {RESAMPLER_EDGE_REFLECT, 5, 4},  {RESAMPLER_EDGE_REFLECT, 9, 0},
        {RESAMPLER_EDGE_REFLECT, 10, 0}, {RESAMPLER_EDGE_WRAP, -1, 4},
        {RESAMPLER_EDGE_WRAP, -5, 0},    {RESAMPLER_EDGE_WRAP, 7, 2},
        {RESAMPLER_EDGE_ZERO, 7, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resampler_apply_edge(c.edge, c.index, 5), c.expected)
            << c.edge << ", " << c.index;
    }
}

/// The sum of the products `p`, in the order that the horizontal kernels promise.
float orderedSum(const std::vector<float>& p, int channels) {
    if (p.size() == 3) return channels == 2 ? (p[0] + p[2]) + p[1] : (p[0] + p[1]) + p[2];
    std::array<float, 4> sums{};
    for (size_t i = 0; i < p.size(); ++i) sums[i % (channels < 4 ? 4 : 2)] += p[i];
    return (sums[0] + sums[2]) + (sums[1] + sums[3]);
}

TEST(HorizontalKernels, AddInTheirFixedOrder) {
    constexpr int kFirstPixel = -3;
    std::mt19937 random(1);
    for (const int channels : {1, 2, 3, 4, 7}) {
        for (int widest = 1; widest <= 24; ++widest) {
            // Output pixel n starts n pixels into the row, and has n + 1 taps of its own.
            std::vector<resampler_contributors> ranges;
            std::vector<float> weights = randomFloats(widest * widest + 1, random);
            std::vector<float> row = randomFloats((2 * widest - 1) * channels + 1, random);
            weights.back() = row.back() = NAN;
            std::vector<float> expected;
            for (int n = 0; n < widest; ++n) {
                ranges.push_back({kFirstPixel + n, kFirstPixel + 2 * n});
                std::fill(&weights[n * widest + n + 1], &weights[(n + 1) * widest], 0.0F);
                for (int channel = 0; channel < channels; ++channel) {
                    std::vector<float> products;
                    products.reserve(widest);
                    for (int i = 0; i < widest; ++i) {
                        products.push_back(weights[n * widest + i] *
                                           row[(n + i) * channels + channel]);
                    }
                    expected.push_back(orderedSum(products, channels));
                }
            }
            std::vector<float> output(expected.size());
            resampler_select_horizontal_kernel(channels, widest)(
                output.data(), row.data(), kFirstPixel,
                {ranges.data(), weights.data(), widest, widest});
            ASSERT_EQ(output, expected) << channels << " channels, " << widest << " taps";
        }
    }
}

TEST(VerticalKernels, AddFromLeftToRight) {
    std::mt19937 random(1);
    for (int count = 1; count <= kResamplerMaxKernelRows; ++count) {
        for (const size_t length : {0, 1, 3, 4, 5, 31, 32, 33, 71}) {
            SCOPED_TRACE(testing::Message() << count << " rows of " << length);
            const std::vector<float> taps = randomFloats(count, random);
            const std::vector<float> source = randomFloats(length, random);
            std::vector<std::vector<float>> rows(count, std::vector<float>(length, NAN));
            std::vector<float*> pointers;
            pointers.reserve(count);
            for (std::vector<float>& row : rows) pointers.push_back(row.data());
            const std::vector<float> added = randomFloats(length, random);
            std::vector<float> sum(length, NAN);

            const int entry = count - 1;
            resampler_vertical_scatter_sets[entry](pointers.data(), taps.data(), source.data(),
                                                   length);
            resampler_vertical_scatter_blends[entry](pointers.data(), taps.data(), added.data(),
                                                     length);
            resampler_vertical_gathers[entry](sum.data(), taps.data(), pointers.data(), length);
            resampler_vertical_gathers_continues[entry](sum.data(), taps.data(), pointers.data(),
                                                        length);

            for (size_t i = 0; i < length; ++i) {
                for (int k = 0; k < count; ++k) {
                    ASSERT_EQ(rows[k][i], source[i] * taps[k] + added[i] * taps[k]);
                }
                float expected = 0;
                for (int k = 0; k < 2 * count; ++k)
                    expected += rows[k % count][i] * taps[k % count];
                ASSERT_EQ(sum[i], expected);
            }
        }
    }
}

}  // namespace
