#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "resampler/plan.h"
#include "support/plain_resampler.h"

namespace {

constexpr float kSmall = 0x1p-120F;

struct Axis {
    int input;
    int output;
    resampler_filter filter;
    resampler_edge edge;
};

int floorOf(float x) {
    return static_cast<int>(std::floor(x));
}

int ceilingOf(float x) {
    return static_cast<int>(std::ceil(x));
}

/// The pixel that stands for `i` beyond the border of `length` pixels.
int mirrored(int i, int length, resampler_edge edge) {
    if (edge == RESAMPLER_EDGE_CLAMP) return i < 0 ? 0 : length - 1;
    if (i < 0) return i > -length ? -i : length - 1;
    return i < 2 * length ? 2 * length - i - 1 : 0;
}

/// The taps of one output pixel, by input pixel from `first` on.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

/// Samples the kernel for the first `period` output pixels of a whole axis, in single precision.
std::vector<Taps> sample(const Axis& axis, float scale, float inverse, int period) {
    const auto kernel = [&](float x, float kernelScale) {
        const float weight = support::roundedKernel(axis.filter, x, kernelScale);
        return std::abs(weight) < kSmall ? 0 : weight;
    };
    std::vector<Taps> rows(axis.output);
    if (scale >= 1) {
        const float radius = support::writtenSupport(axis.filter, inverse) * scale;
        for (int n = 0; n < period; ++n) {
            const float centre = static_cast<float>(n) + 0.5F;
            Taps& row = rows[n];
            row.first = floorOf((centre - radius) * inverse + 0.5F);
            const int last = floorOf((centre + radius) * inverse - 0.5F);
            for (int i = row.first; i <= last; ++i) {
                const float distance = centre * inverse - (static_cast<float>(i) + 0.5F);
                row.weights.push_back(kernel(distance, inverse));
            }
        }
        return rows;
    }
    const float radius = support::writtenSupport(axis.filter, scale) * inverse;
    const int margin = ceilingOf(support::writtenSupport(axis.filter, scale) * 2.0F / scale) / 2;
    for (int i = -margin; i < axis.input + margin; ++i) {
        const float centre = static_cast<float>(i) + 0.5F;
        const int first = std::max(floorOf((centre - radius) * scale + 0.5F), 0);
        const int last = std::min(floorOf((centre + radius) * scale - 0.5F), period - 1);
        if (first >= period) break;
        for (int n = first; n <= last; ++n) {
            const float weight =
                kernel((static_cast<float>(n) + 0.5F) - centre * scale, scale) * scale;
            if (rows[n].weights.empty()) rows[n].first = i;
            rows[n].weights.resize(i - rows[n].first + 1);
            rows[n].weights.back() = weight;
        }
    }
    return rows;
}

/// The weights of every output pixel on every input pixel: normalised in double precision, the
/// pixels of one period repeated, and then folded onto the picture from the right, then the left.
std::vector<std::vector<float>> expectedWeights(const Axis& axis) {
    const double exactScale = static_cast<double>(axis.output) / axis.input;
    const auto scale = static_cast<float>(exactScale);
    const auto inverse = static_cast<float>(1 / exactScale);
    const int common = std::gcd(axis.input, axis.output);
    const int period = std::min(axis.output / common, axis.output);
    const int advance = axis.input / common;

    std::vector<Taps> rows = sample(axis, scale, inverse, period);
    for (int n = 0; n < period; ++n) {
        std::vector<float>& weights = rows[n].weights;
        const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
        if (std::abs(sum) < kSmall) weights.assign(weights.size(), 0);
        if (sum == 1.0 || std::abs(sum) < kSmall) continue;
        const double factor = 1 / sum;
        for (float& weight : weights) weight = static_cast<float>(weight * factor);
    }
    for (int n = period; n < axis.output; ++n) {
        rows[n] = rows[n - period];
        rows[n].first += advance;
    }

    std::vector<std::vector<float>> result;
    for (const Taps& row : rows) {
        std::vector<float>& folded = result.emplace_back(axis.input);
        const int last = row.first + static_cast<int>(row.weights.size()) - 1;
        const auto weight = [&](int i) { return row.weights[i - row.first]; };
        for (int i = std::max(row.first, 0); i <= std::min(last, axis.input - 1); ++i)
            folded[i] = weight(i);
        if (axis.edge == RESAMPLER_EDGE_ZERO) continue;
        for (int i = axis.input; i <= last; ++i)
            folded[mirrored(i, axis.input, axis.edge)] += weight(i);
        for (int i = -1; i >= row.first; --i)
            folded[mirrored(i, axis.input, axis.edge)] += weight(i);
    }
    return result;
}

/// The packed horizontal table of a plan, spread out over the input pixels.
std::vector<std::vector<float>> plannedWeights(const Axis& axis) {
    char neverTouched = 0;
    RESAMPLER_RESIZE record{.input_pixels = &neverTouched,
                            .input_width = axis.input,
                            .input_height = 1,
                            .output_pixels = &neverTouched,
                            .output_width = axis.output,
                            .output_height = 1,
                            .horizontal_filter = axis.filter,
                            .horizontal_edge = axis.edge};
    if (resampler_perform_build(record, 1) == 0) return {};
    const resampler_table& table = record.samplers->horizontal.table;
    std::vector<std::vector<float>> result;
    for (int n = 0; n < table.contributor_count; ++n) {
        std::vector<float>& weights = result.emplace_back(axis.input);
        const resampler_contributors range = table.contributors[n];
        for (int i = 0; i < table.coefficient_width; ++i) {
            const int pixel = range.first + i;
            if (pixel >= 0 && pixel < axis.input) weights[pixel] = table.row(n)[i];
        }
    }
    return result;
}

/// Each weight is the kernel's, divided by the sum of its row in double precision, and the weights
/// that fall beyond the border are added in a fixed order, so the table is fixed to the bit.
TEST(Coefficients, AreNormalisedInDoubleAndFoldedFromTheRightFirst) {
    const Axis axes[] = {
        {4, 6, RESAMPLER_FILTER_MKS2013_HS, RESAMPLER_EDGE_CLAMP},
        {1, 5, RESAMPLER_FILTER_CATMULLROM, RESAMPLER_EDGE_CLAMP},
        {2, 9, RESAMPLER_FILTER_MKS2021, RESAMPLER_EDGE_CLAMP},
        {3, 7, RESAMPLER_FILTER_LANCZOS4, RESAMPLER_EDGE_REFLECT},
        {6, 11, RESAMPLER_FILTER_MITCHELL, RESAMPLER_EDGE_REFLECT},
        {5, 8, RESAMPLER_FILTER_CUBIC, RESAMPLER_EDGE_ZERO},
        {50, 100, RESAMPLER_FILTER_CATMULLROM, RESAMPLER_EDGE_CLAMP},
        {9, 4, RESAMPLER_FILTER_MKS2013_HS, RESAMPLER_EDGE_REFLECT},
        {7, 3, RESAMPLER_FILTER_LANCZOS3, RESAMPLER_EDGE_CLAMP},
        {13, 5, RESAMPLER_FILTER_TRAPEZOID, RESAMPLER_EDGE_REFLECT},
        {100, 50, RESAMPLER_FILTER_MKS2013_HS, RESAMPLER_EDGE_CLAMP},
        {12, 5, RESAMPLER_FILTER_LANCZOS2_5, RESAMPLER_EDGE_ZERO},
    };
    for (const Axis& axis : axes) {
        const std::vector<std::vector<float>> expected = expectedWeights(axis);
        const std::vector<std::vector<float>> planned = plannedWeights(axis);
        ASSERT_EQ(planned.size(), expected.size()) << axis.input << " to " << axis.output;
        for (size_t n = 0; n < expected.size(); ++n) {
            EXPECT_EQ(planned[n], expected[n])
                << axis.input << " to " << axis.output << " with filter " << axis.filter
                << ", edge " << axis.edge << ": output pixel " << n;
        }
    }
}

}  // namespace
