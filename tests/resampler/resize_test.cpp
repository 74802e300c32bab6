#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

#include "resampler/resampler.h"
#include "support/plain_resampler.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// One channel of bytes in tightly packed rows.
RESAMPLER_RESIZE describe(const Bytes& input, int inputWidth, Bytes& output, int outputWidth,
                          resampler_filter filter = RESAMPLER_FILTER_DEFAULT,
                          resampler_edge edge = RESAMPLER_EDGE_CLAMP) {
    return {.input_pixels = input.data(),
            .input_width = inputWidth,
            .input_height = static_cast<int>(input.size()) / inputWidth,
            .output_pixels = output.data(),
            .output_width = outputWidth,
            .output_height = static_cast<int>(output.size()) / outputWidth,
            .input_layout = RESAMPLER_1CHANNEL,
            .horizontal_filter = filter,
            .horizontal_edge = edge};
}

bool run(RESAMPLER_RESIZE&& record) {
    return resampler_resize_extended(record);
}

Bytes ramp(size_t size) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

TEST(Resize, RefusesBadArgumentsAndWritesNothing) {
    enum { kInWidth, kInHeight, kWidth, kHeight, kStride, kLayout, kType, kEdge, kFilter };
    const std::pair<int, std::vector<int>> cases[] = {
        {kInWidth, {0, -1, 1 << 29}},
        {kInHeight, {0, -1, INT32_MAX, 1 << 28}},
        {kWidth, {0, -1, (1 << 30) + 1, 1 << 28}},
        {kHeight, {0, -1, INT32_MAX, 1 << 28}},
        {kStride, {7, -8}},
        {kLayout, {-1, 17}},
        {kType, {-1, 6}},
        {kEdge, {-1, 4}},
        {kFilter, {-1, 15, 16}},
    };
    const Bytes input = ramp(16);
    Bytes output(16);
    const auto resize = [&](int argument, int value) {
        std::array<int, 9> a{2, 2, 2, 2, 0, RESAMPLER_RGBA, 0, 0, RESAMPLER_FILTER_CUBIC};
        a[argument] = value;
        return resampler_resize(input.data(), a[kInWidth], a[kInHeight], 0, output.data(),
                                a[kWidth], a[kHeight], a[kStride],
                                resampler_pixel_layout{a[kLayout]}, resampler_datatype{a[kType]},
                                resampler_edge{a[kEdge]}, resampler_filter{a[kFilter]});
    };
    for (const auto& [argument, values] : cases) {
        for (const int value : values)
            EXPECT_EQ(resize(argument, value), nullptr) << argument << ": " << value;
    }
    EXPECT_EQ(output, Bytes(16));
    EXPECT_EQ(resize(kStride, 8), output.data());
}

TEST(Resize, RefusesRecordsThatDescribeNothing) {
    using Record = RESAMPLER_RESIZE;
    const std::function<void(Record&)> changes[] = {
        [](Record& r) { r.input_pixels = nullptr; },
        [](Record& r) { r.output_pixels = nullptr; },
        [](Record& r) { r.output_layout = RESAMPLER_RA; },
        [](Record& r) { r.input_left = r.input_right = 0.5; },
        [](Record& r) { r.input_left = 1, r.input_right = 2; },
        [](Record& r) { r.input_top = -1, r.input_bottom = 0; },
        [](Record& r) { r.input_top = NAN; },
        [](Record& r) { r.input_right = 1e30; },
        [](Record& r) { r.output_sub_x = 2; },
        [](Record& r) { r.output_sub_y = -2; },
        [](Record& r) { r.output_sub_height = 0; },
    };
    const Bytes input = ramp(4);
    Bytes output(4);
    for (const auto& change : changes) {
        Record record = describe(input, 2, output, 2);
        change(record);
        EXPECT_FALSE(resampler_resize_extended(record)) << "change " << &change - changes;
        EXPECT_FALSE(record.keep_samplers) << "the build sets it only while it runs";
    }
}

TEST(Resize, CopiesAtTheSameSizeAndReadsUpwardsWithANegativeStride) {
    const Bytes input{1, 2, 3, 0, 250, 251, 252, 7};
    Bytes output(8);
    resampler_resize(&input[4], 1, 2, -4, output.data(), 1, 2, 0, RESAMPLER_RGBA,
                     RESAMPLER_TYPE_UINT8_SRGB, RESAMPLER_EDGE_CLAMP, RESAMPLER_FILTER_DEFAULT);
    EXPECT_EQ(output, (Bytes{250, 251, 252, 7, 1, 2, 3, 0}));
}

TEST(Resize, PutsARectangleOnItsOwnRowsOfAPackedOutput) {
    const Bytes input = ramp(6);
    Bytes output(16);
    RESAMPLER_RESIZE record = describe(input, 3, output, 4);
    record.output_sub_x = -1;
    record.output_sub_y = 1;
    record.output_sub_width = 3;
    record.output_sub_height = 2;
    ASSERT_TRUE(resampler_resize_extended(record));
    EXPECT_EQ(output, (Bytes{0, 0, 0, 0, 2, 3, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0}));
}

TEST(Resize, KeepsTheColourOfTransparentAreasUnlessAlphaIsSimple) {
    for (const bool simple : {false, true}) {
        for (const resampler_pixel_layout layout : {RESAMPLER_RGBA, RESAMPLER_RA}) {
            const Bytes pixel = layout == RESAMPLER_RGBA ? Bytes{10, 20, 30, 0} : Bytes{10, 0};
            Bytes output(pixel.size());
            RESAMPLER_RESIZE record{.input_pixels = pixel.data(),
                                    .input_width = 1,
                                    .input_height = 1,
                                    .output_pixels = output.data(),
                                    .output_width = 1,
                                    .output_height = 1,
                                    .simple_alpha = simple,
                                    .input_layout = layout,
                                    .horizontal_filter = RESAMPLER_FILTER_CUBIC};
            ASSERT_TRUE(resampler_resize_extended(record));
            EXPECT_EQ(output, simple ? Bytes(pixel.size()) : pixel);
        }
    }
}

/// Where an output pixel falls exactly between two input pixels, rounding must not lose both.
TEST(Resize, LeavesNoGapsWithThePointFilter) {
    const auto staysFlat = [](size_t from, size_t to) {
        const Bytes input(from, 200);
        Bytes output(to);
        return run(describe(input, 1, output, 1, RESAMPLER_FILTER_POINT)) &&
               output == Bytes(to, 200);
    };
    for (size_t from = 1; from <= 200; ++from) {
        for (size_t to = 1; to <= 40; ++to)
            ASSERT_TRUE(staysFlat(from, to)) << from << " to " << to;
    }
}

/// A region that lies mostly beyond the border reads mirrored pixels further into the picture than
/// any of its own, and its rows climb back up the picture.
TEST(Resize, ReflectsARegionThatHangsOverTheBorder) {
    const struct {
        double start;
        double end;
        Bytes expected;
    } cases[] = {
        // Pixels -2, -1 and 0 of each axis mirror onto 2, 1 and 0.
        {-0.5, 0.25, {11, 10, 9, 7, 6, 5, 3, 2, 1}},
        // Pixels 3, 4 and 5 stand for 3, 3 and 2: the last pixel repeats.
        {0.75, 1.5, {16, 16, 15, 16, 16, 15, 12, 12, 11}},
    };
    const Bytes input = ramp(16);
    for (const auto& [start, end, expected] : cases) {
        Bytes output(9);
        RESAMPLER_RESIZE record =
            describe(input, 4, output, 3, RESAMPLER_FILTER_POINT, RESAMPLER_EDGE_REFLECT);
        record.input_left = record.input_top = start;
        record.input_right = record.input_bottom = end;
        ASSERT_TRUE(resampler_resize_extended(record));
        EXPECT_EQ(output, expected) << start;
    }
}

/// Each edge mode at either end of either axis, for regions that hang over one border or both,
/// by less than the picture or by more, while enlarging and while shrinking. The plain resampler
/// folds the pixels beyond the border back by its own reading of each mode. The other axis has
/// another edge mode, so that the two cannot be confused.
TEST(Resize, EveryEdgeModeStandsInForThePixelsBeyondEitherEndOfEitherAxis) {
    struct Region {
        int input;
        double start;
        double end;
        int output;
    };
    const Region regions[] = {
        {5, -0.6, 0.5, 11}, {5, 0.5, 1.6, 11},  {5, -0.3, 1.3, 16},  {5, -1.6, 0.2, 18},
        {5, 0.8, 2.6, 18},  {60, -0.1, 1.1, 4}, {120, -0.1, 1.1, 3},
    };
    const resampler_filter filters[] = {RESAMPLER_FILTER_POINT, RESAMPLER_FILTER_CATMULLROM,
                                        RESAMPLER_FILTER_MKS2013_HS};
    const resampler_edge edges[] = {RESAMPLER_EDGE_CLAMP, RESAMPLER_EDGE_REFLECT,
                                    RESAMPLER_EDGE_WRAP, RESAMPLER_EDGE_ZERO};
    // The other axis: 3 pixels to 5, the whole picture.
    constexpr Region kOther{3, 0, 1, 5};

    for (const resampler_edge edge : edges) {
        const auto otherEdge = static_cast<resampler_edge>((edge + 1) % 4);
        for (const Region& region : regions) {
            for (const resampler_filter filter : filters) {
                for (const bool vertical : {false, true}) {
                    const Region& across = vertical ? kOther : region;
                    const Region& down = vertical ? region : kOther;
                    std::vector<float> input(across.input * down.input);
                    for (size_t i = 0; i < input.size(); ++i) {
                        input[i] = static_cast<float>((i * 7 % 17) + 1) / 18;
                    }
                    std::vector<float> output(across.output * down.output, -1);
                    RESAMPLER_RESIZE record{
                        .input_pixels = input.data(),
                        .input_width = across.input,
                        .input_height = down.input,
                        .input_left = across.start,
                        .input_top = down.start,
                        .input_right = across.end,
                        .input_bottom = down.end,
                        .output_pixels = output.data(),
                        .output_width = across.output,
                        .output_height = down.output,
                        .output_sub_width = across.output,
                        .output_sub_height = down.output,
                        .input_stride_bytes = across.input * 4,
                        .output_stride_bytes = across.output * 4,
                        .input_layout = RESAMPLER_1CHANNEL,
                        .input_type = RESAMPLER_TYPE_FLOAT,
                        .horizontal_filter = vertical ? RESAMPLER_FILTER_TRIANGLE : filter,
                        .vertical_filter = vertical ? filter : RESAMPLER_FILTER_TRIANGLE,
                        .horizontal_edge = vertical ? otherEdge : edge,
                        .vertical_edge = vertical ? edge : otherEdge};
                    ASSERT_TRUE(resampler_resize_extended(record));
                    EXPECT_EQ(support::differenceFromPlainResize(record), "")
                        << "edge " << edge << ", filter " << filter << ", "
                        << (vertical ? "rows " : "columns ") << region.start << " to " << region.end
                        << " of " << region.input;
                }
            }
        }
    }
}

TEST(Resize, FadesIntoTheZeroEdgeAlikeOnBothAxes) {
    Bytes output(4);
    ASSERT_TRUE(run(describe({160}, 1, output, 2, RESAMPLER_FILTER_TRIANGLE, RESAMPLER_EDGE_ZERO)));
    EXPECT_EQ(output, Bytes(4, 160 * 3 / 4 * 3 / 4));
}

TEST(Resize, TakesTheCallersKernelAndGivesZerosWhereItHasNoWeight) {
    for (const int rows : {4, 400}) {  // Gathered, and scattered.
        for (float height : {3.0F, 0.0F}) {
            const Bytes input(2 * rows, 90);
            Bytes output(8, 1);
            RESAMPLER_RESIZE record = describe(input, 2, output, 2);
            record.user_data = &height;
            record.horizontal_kernel = record.vertical_kernel = [](float, float, void* userData) {
                return *static_cast<float*>(userData);
            };
            record.horizontal_support = record.vertical_support = [](float, void*) { return 1.0F; };
            ASSERT_TRUE(resampler_resize_extended(record));
            EXPECT_EQ(output, Bytes(8, height > 0 ? 90 : 0)) << rows << " rows";
        }
    }
}

TEST(Resize, StreamsEachRowOnceAndInOrderThroughTheCallbacks) {
    struct Rows {
        Bytes read;
        Bytes written;
    };
    for (const int outputRows : {250, 60, 5}) {
        Rows rows;
        EXPECT_TRUE(run({
            .user_data = &rows,
            .input_width = 3,
            .input_height = 100,
            .input_callback = [](void* scratch, const void*, int32_t count, int32_t, int32_t y,
                                 void* userData) -> const void* {
                static_cast<Rows*>(userData)->read.push_back(y + 1);
                std::fill_n(static_cast<uint8_t*>(scratch), 4 * count, y);
                return scratch;
            },
            .output_width = 5,
            .output_height = outputRows,
            .output_callback =
                [](const void*, int32_t, int32_t y, void* userData) {
                    static_cast<Rows*>(userData)->written.push_back(y + 1);
                },
        }));
        EXPECT_EQ(rows.read, ramp(100));
        EXPECT_EQ(rows.written, ramp(outputRows));
    }
}

TEST(Resize, KeepsItsPlanUntilToldToRebuild) {
    const Bytes dark(200, 10);
    const Bytes bright(200, 240);
    Bytes output(4);
    RESAMPLER_RESIZE record = describe(dark, 1, output, 1);
    record.keep_samplers = true;
    ASSERT_TRUE(resampler_resize_extended(record));
    EXPECT_EQ(resampler_perform_build(record, 1), 0) << "it has a plan already";

    record.input_pixels = bright.data();
    record.output_sub_height = 1;
    ASSERT_TRUE(resampler_update_info_from_resize(*record.samplers, record));
    ASSERT_TRUE(resampler_resize_extended(record));
    EXPECT_EQ(output, Bytes(4, 240));

    record.input_pixels = dark.data();
    record.rebuild_needed = true;
    record.keep_samplers = false;
    ASSERT_TRUE(resampler_resize_extended(record));
    EXPECT_EQ(output, (Bytes{10, 240, 240, 240}));
    EXPECT_EQ(record.samplers, nullptr);
}

}  // namespace
