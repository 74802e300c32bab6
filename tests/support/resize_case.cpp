#include "support/resize_case.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

#include "resampler/plan.h"
#include "support/plain_resampler.h"

namespace support {
namespace {

constexpr uint8_t kUntouched = 0xA5;

int pixelBytes(resampler_pixel_layout layout, resampler_datatype type) {
    return static_cast<int>(channelNames(layout).size() * valueBytes(type));
}

template <class Enum>
Enum chooseUpTo(const Choose& choose, Enum last) {
    return static_cast<Enum>(choose(0, last));
}

bool oneIn(const Choose& choose, int cases) {
    return choose(1, cases) == cases;
}

/// Tiny lengths are as likely as large ones, which makes for extreme ratios.
int chooseLength(const Choose& choose, int longest) {
    return choose(1, std::max(longest >> choose(0, 6), 1));
}

void chooseRegion(const Choose& choose, int length, double& start, double& end) {
    const int steps = oneIn(choose, 2) ? length : 1000;
    const int size = chooseLength(choose, steps);
    const int first = oneIn(choose, 3) ? steps - size : chooseLength(choose, steps - size + 1) - 1;
    start = static_cast<double>(first) / steps;
    end = static_cast<double>(first + size) / steps;
}

/// It may hang over either end of the output.
void chooseRectangle(const Choose& choose, int length, int32_t& start, int32_t& size) {
    size = choose(1, length + 2);
    start = choose(1 - size, length - 1);
}

/// Writes a value from 0 to 1. Both ends are frequent, for the sake of alpha and of overshoot.
void writeRandomValue(uint8_t* target, resampler_datatype type, std::minstd_rand& random) {
    const float value = std::clamp(static_cast<float>(random() % 1500) / 1000 - 0.25F, 0.0F, 1.0F);
    constexpr float kHalfOne = 0x3C00;
    const float fullScale = type == RESAMPLER_TYPE_HALF_FLOAT ? kHalfOne : 65535;
    const auto word = static_cast<uint16_t>(value * fullScale);
    switch (valueBytes(type)) {
        case 1: *target = word >> 8; break;
        case 2: std::memcpy(target, &word, sizeof word); break;
        default: std::memcpy(target, &value, sizeof value);
    }
}

}  // namespace

ResizeCase::ResizeCase(const Choose& choose) {
    chooseGeometry(choose);
    chooseFormats(choose);
    makePictures(choose);
    useCallbacks(choose);
    if (oneIn(choose, 4)) splits_ = choose(2, 40);
}

void ResizeCase::chooseGeometry(const Choose& choose) {
    RESAMPLER_RESIZE& r = record;
    const int widest = 16 << choose(0, 5);  // The area stays the same.
    const int tallest = 8192 / widest;
    r.input_width = chooseLength(choose, widest);
    r.input_height = chooseLength(choose, tallest);
    r.output_sub_width = r.output_width = chooseLength(choose, widest);
    r.output_sub_height = r.output_height = chooseLength(choose, tallest);
    r.horizontal_filter = chooseUpTo(choose, RESAMPLER_FILTER_POINT);
    r.vertical_filter =
        oneIn(choose, 2) ? chooseUpTo(choose, RESAMPLER_FILTER_POINT) : r.horizontal_filter;
    r.horizontal_edge = chooseUpTo(choose, RESAMPLER_EDGE_ZERO);
    r.vertical_edge =
        oneIn(choose, 2) ? chooseUpTo(choose, RESAMPLER_EDGE_ZERO) : r.horizontal_edge;

    if (oneIn(choose, 8)) r.output_sub_width = r.output_width = r.input_width;
    if (oneIn(choose, 6)) {  // Like axes, which share their weights.
        r.input_width = r.input_height = std::min(r.input_width, 64);
        r.output_sub_width = r.output_width = std::min(r.output_width, 32);
        r.output_sub_height = r.output_height = r.output_width;
    }
    if (oneIn(choose, 3)) chooseRegion(choose, r.input_width, r.input_left, r.input_right);
    if (oneIn(choose, 3)) chooseRegion(choose, r.input_height, r.input_top, r.input_bottom);
    if (oneIn(choose, 4))
        chooseRectangle(choose, r.output_width, r.output_sub_x, r.output_sub_width);
    if (oneIn(choose, 4))
        chooseRectangle(choose, r.output_height, r.output_sub_y, r.output_sub_height);
}

void ResizeCase::chooseFormats(const Choose& choose) {
    RESAMPLER_RESIZE& r = record;
    r.output_layout = r.input_layout = chooseUpTo(choose, RESAMPLER_AR_PM);
    r.output_type = r.input_type = chooseUpTo(choose, RESAMPLER_TYPE_HALF_FLOAT);
    r.simple_alpha = oneIn(choose, 3);
    if (oneIn(choose, 2)) r.output_type = chooseUpTo(choose, RESAMPLER_TYPE_HALF_FLOAT);
    if (oneIn(choose, 2)) {
        int layout = choose(0, RESAMPLER_AR_PM);
        do {
            layout = layout == RESAMPLER_AR_PM ? 0 : layout + 1;
            r.output_layout = static_cast<resampler_pixel_layout>(layout);
        } while (channelNames(r.output_layout).size() != channelNames(r.input_layout).size());
    }
}

void ResizeCase::makePictures(const Choose& choose) {
    RESAMPLER_RESIZE& r = record;
    const int inputPitch = r.input_width * pixelBytes(r.input_layout, r.input_type);
    const int outputPitch = r.output_width * pixelBytes(r.output_layout, r.output_type);
    r.input_stride_bytes = inputPitch + choose(0, 3);
    r.output_stride_bytes = outputPitch + choose(0, 3);
    input_.resize((r.input_height - 1) * r.input_stride_bytes + inputPitch);
    output_.resize((r.output_height - 1) * r.output_stride_bytes + outputPitch, kUntouched);
    r.input_pixels = input_.data();
    r.output_pixels = output_.data();

    std::minstd_rand random(choose(1, 255));
    for (int y = 0; y < r.input_height; ++y) {
        for (int i = 0; i < inputPitch; i += static_cast<int>(valueBytes(r.input_type))) {
            writeRandomValue(&input_[y * r.input_stride_bytes + i], r.input_type, random);
        }
    }
}

/// They move the same pixels that the resampler would otherwise read and write itself.
void ResizeCase::useCallbacks(const Choose& choose) {
    record.user_data = &record;
    if (oneIn(choose, 4)) {
        record.input_callback = [](void* scratch, const void* row, int32_t count, int32_t x,
                                   int32_t, void* userData) -> const void* {
            const auto& r = *static_cast<RESAMPLER_RESIZE*>(userData);
            const size_t bytes = pixelBytes(r.input_layout, r.input_type);
            return std::memcpy(scratch, static_cast<const uint8_t*>(row) + x * bytes,
                               count * bytes);
        };
    }
    if (oneIn(choose, 4)) {
        record.output_callback = [](const void* pixels, int32_t count, int32_t y, void* userData) {
            const auto& r = *static_cast<RESAMPLER_RESIZE*>(userData);
            const size_t bytes = pixelBytes(r.output_layout, r.output_type);
            auto* row = static_cast<uint8_t*>(r.output_pixels) +
                        (std::max(r.output_sub_y, 0) + y) * r.output_stride_bytes;
            std::memcpy(row + std::max(r.output_sub_x, 0) * bytes, pixels, count * bytes);
        };
    }
}

/// The address sanitizer sees no borders inside the plan's one block, so each buffer moves out of
/// it.
void ResizeCase::separateBuffers(resampler_info& plan) {
    const auto separate = [&](float*& buffer, size_t floats) {
        buffer = buffers_.emplace_back(buffer, buffer + floats).data();
    };
    resampler_per_split_info& band = plan.split_info.front();
    separate(band.decode_buffer, plan.input_row_floats() + 1);
    separate(band.ring_buffer, plan.ring_entry_count * plan.ring_entry_floats());
    separate(band.vertical_buffer, plan.output_row_floats());
    resampler_table& columns = plan.horizontal.table;
    resampler_table& rows = plan.vertical.table;
    separate(columns.coefficients, columns.coefficients_bytes() / sizeof(float) + 1);
    separate(rows.coefficients, rows.coefficients_bytes() / sizeof(float));
}

bool ResizeCase::run() {
    if (resampler_perform_build(record, splits_) == 0) return false;
    separateBuffers(*record.samplers);
    return resampler_resize_extended(record);
}

std::string ResizeCase::fault() const {
    const RESAMPLER_RESIZE& r = record;
    const int bytes = pixelBytes(r.output_layout, r.output_type);
    const int right = std::min(r.output_sub_x + r.output_sub_width, r.output_width);
    for (int i = 0; i < std::ssize(output_); ++i) {
        const int x = i % r.output_stride_bytes / bytes;
        const int y = i / r.output_stride_bytes - r.output_sub_y;
        const bool inside = x >= r.output_sub_x && x < right && y >= 0 && y < r.output_sub_height;
        if (!inside && output_[i] != kUntouched) return "a write outside the rectangle";
    }
    return differenceFromPlainResize(record);
}

std::string ResizeCase::describe() const {
    const RESAMPLER_RESIZE& r = record;
    std::ostringstream text;
    text << "x: " << r.input_left << " to " << r.input_right << " of " << r.input_width << " onto "
         << r.output_sub_width << " from " << r.output_sub_x << " of " << r.output_width
         << ", filter " << r.horizontal_filter << ", edge " << r.horizontal_edge << "\n"
         << "y: " << r.input_top << " to " << r.input_bottom << " of " << r.input_height << " onto "
         << r.output_sub_height << " from " << r.output_sub_y << " of " << r.output_height
         << ", filter " << r.vertical_filter << ", edge " << r.vertical_edge << "\n"
         << "layout " << r.input_layout << " to " << r.output_layout << ", type " << r.input_type
         << " to " << r.output_type << ", " << splits_ << " bands";
    return text.str();
}

}  // namespace support
