#include "support/plain_resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <numeric>
#include <sstream>
#include <vector>

namespace support {
namespace {

// Kernels.

double sinc(double x) {
    return x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

double lanczos(double x, double lobes) {
    return x < lobes ? sinc(x) * sinc(x / lobes) : 0;
}

double mitchellNetravali(double x, double b, double c) {
    if (x >= 2) return 0;
    if (x < 1)
        return ((12 - 9 * b - 6 * c) * x * x * x + (12 * b + 6 * c - 18) * x * x + 6 - 2 * b) / 6;
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x - (12 * b + 48 * c) * x + 8 * b +
            24 * c) /
           6;
}

/// The quadratic B-spline, convolved with `taps` that are then scaled to a sum of 1.
double sharpenedSpline(double x, std::initializer_list<double> taps) {
    double sum = 0;
    x -= static_cast<double>(taps.size() - 1) / 2;
    for (const double tap : taps) {
        const double a = std::abs(x++);
        if (a < 1.5) sum += tap * (a < 0.5 ? 0.75 - a * a : (a - 1.5) * (a - 1.5) / 2);
    }
    return sum / std::accumulate(taps.begin(), taps.end(), 0.0);
}

/// Flat at the top down to where p * p would underflow, and 0 / 0 would follow.
float roundedLanczos(float a, float lobes) {
    constexpr float kPi = 3.1415927F;
    const float p = a * kPi;
    if (a <= 0x1p-60F) return 1;
    if (a >= lobes) return 0;
    return std::sin(p / lobes) * (lobes * std::sin(p)) / (p * p);
}

// Axes.

struct Tap {
    int pixel;
    double weight;
};

struct OutputPixel {
    int position;
    bool isTie;
    std::vector<Tap> taps;
};

struct Axis {
    resampler_filter filter;
    double length;  ///< Of the whole input, in pixels of the finer picture.
    std::vector<OutputPixel> pixels;
};

struct AxisRequest {
    int inputSize;
    double start;
    double end;
    int outputSize;
    int subStart;
    int subSize;
    resampler_filter filter;
    resampler_edge edge;
};

/// The pixel that stands for `i`, or -1 for a black one.
int pixelFor(int i, int size, resampler_edge edge) {
    if (i >= 0 && i < size) return i;
    switch (edge) {
        case RESAMPLER_EDGE_CLAMP: return i < 0 ? 0 : size - 1;
        case RESAMPLER_EDGE_REFLECT: return std::clamp(i < 0 ? -i : 2 * size - 1 - i, 0, size - 1);
        case RESAMPLER_EDGE_WRAP: return (i + size) % size;
        default: return -1;
    }
}

OutputPixel weigh(const AxisRequest& axis, resampler_filter filter, int position, double scale) {
    constexpr double kWidestSupport = 5;
    const double centre = axis.start * axis.inputSize + (position - axis.subStart + 0.5) / scale;
    const double unit = std::max(1 / scale, 1.0);
    int first = static_cast<int>(std::floor(centre - kWidestSupport * unit));
    int last = static_cast<int>(std::ceil(centre + kWidestSupport * unit));
    if (axis.edge == RESAMPLER_EDGE_WRAP) {  // The picture repeats once on either side.
        first = std::max(first, -axis.inputSize);
        last = std::min(last, 2 * axis.inputSize - 1);
    }

    OutputPixel result{position, false, {}};
    std::vector<double> weights(axis.inputSize);
    double sum = 0;
    for (int i = first; i <= last; ++i) {
        const double distance = std::abs(i + 0.5 - centre) / unit;
        const double weight = plainKernel(filter, distance, std::min(scale, 1 / scale));
        result.isTie |= filter == RESAMPLER_FILTER_POINT && std::abs(distance - 0.5) < 1e-3;
        sum += weight;
        const int pixel = pixelFor(i, axis.inputSize, axis.edge);
        if (pixel >= 0) weights[pixel] += weight;
    }
    for (int i = 0; i < axis.inputSize; ++i) {
        if (weights[i] != 0) result.taps.push_back({i, weights[i] / sum});
    }
    return result;
}

Axis makeAxis(const AxisRequest& request) {
    const double scale = request.subSize / ((request.end - request.start) * request.inputSize);
    const int first = std::max(request.subStart, 0);
    const int end = std::min(request.subStart + request.subSize, request.outputSize);

    Axis axis{request.filter, request.inputSize * std::max(scale, 1.0), {}};
    if (axis.filter == RESAMPLER_FILTER_DEFAULT) {
        const auto rounded = static_cast<float>(scale);
        const auto shift = static_cast<float>(request.start * request.inputSize * scale +
                                              (first - request.subStart));
        axis.filter = rounded < 1 ? RESAMPLER_FILTER_MITCHELL : RESAMPLER_FILTER_CATMULLROM;
        if (rounded == 1 && shift == std::floor(shift)) axis.filter = RESAMPLER_FILTER_POINT;
    }
    for (int n = first; n < end; ++n) axis.pixels.push_back(weigh(request, axis.filter, n, scale));
    return axis;
}

// Pixels.

/// The channels in the order R, G, B, A, or value, alpha.
using Pixel = std::array<double, 4>;

struct Format {
    resampler_pixel_layout layout;
    resampler_datatype type;
    std::string_view names = channelNames(layout);

    bool isPremultiplied() const { return layout >= RESAMPLER_RGBA_PM; }
    bool isStraight() const { return names.find('a') != names.npos && !isPremultiplied(); }
    bool isSrgb() const {
        return type == RESAMPLER_TYPE_UINT8_SRGB || type == RESAMPLER_TYPE_UINT8_SRGB_ALPHA;
    }
    bool isSrgb(size_t position) const {
        return isSrgb() && (names[position] != 'a' || type == RESAMPLER_TYPE_UINT8_SRGB_ALPHA);
    }
    size_t channelAt(size_t position) const {
        const char name = names[position];
        if (name == 'a') return names.size() - 1;
        return name <= '3' ? name - '0' : std::string_view("rgb").find(name);
    }

    /// A stored value as a number, in which full scale is 1.
    double stored(const void* pixels, ptrdiff_t stride, int x, int y, size_t position) const {
        const auto* source = static_cast<const uint8_t*>(pixels) + y * stride +
                             (x * names.size() + position) * valueBytes(type);
        const auto read = [&](auto value) {
            return std::memcpy(&value, source, sizeof value), value;
        };
        switch (type) {
            case RESAMPLER_TYPE_UINT16: return read(uint16_t{}) / 65535.0;
            case RESAMPLER_TYPE_FLOAT: return read(float{});
            case RESAMPLER_TYPE_HALF_FLOAT: return plainHalfToDouble(read(uint16_t{}));
            default: return *source / 255.0;
        }
    }

    /// True if `stored` is what some linear value from `low` to `high` is stored as.
    bool admits(double stored, double low, double high, size_t position) const {
        if (type == RESAMPLER_TYPE_FLOAT) return stored >= low && stored <= high;
        double step = std::max(std::abs(stored) * 0x1p-10, 0x1p-24);
        if (type != RESAMPLER_TYPE_HALF_FLOAT) {
            step = type == RESAMPLER_TYPE_UINT16 ? 1 / 65535.0 : 1 / 255.0;
            low = std::clamp(low, 0.0, 1.0);
            high = std::clamp(high, 0.0, 1.0);
        }
        if (isSrgb(position)) {
            step *= 1.1;  // The encoder's straight pieces are off by up to a twentieth of a code.
            low = plainLinearToSrgb(low);
            high = plainLinearToSrgb(high);
        }
        return stored >= low - step / 2 && stored <= high + step / 2;
    }
};

std::vector<Pixel> readInput(const RESAMPLER_RESIZE& record, const Format& format, bool weighs) {
    const size_t alpha = format.names.size() - 1;
    std::vector<Pixel> pixels;
    for (int y = 0; y < record.input_height; ++y) {
        for (int x = 0; x < record.input_width; ++x) {
            Pixel& pixel = pixels.emplace_back();
            for (size_t i = 0; i < format.names.size(); ++i) {
                const double value =
                    format.stored(record.input_pixels, record.input_stride_bytes, x, y, i);
                pixel[format.channelAt(i)] = format.isSrgb(i) ? plainSrgbToLinear(value) : value;
            }
            for (size_t c = 0; weighs && c < alpha; ++c) pixel[c] *= pixel[alpha];
        }
    }
    return pixels;
}

Pixel filtered(const std::vector<Pixel>& input, int width, const OutputPixel& column,
               const OutputPixel& row) {
    Pixel sum{};
    for (const Tap& y : row.taps) {
        for (const Tap& x : column.taps) {
            const Pixel& pixel = input[y.pixel * width + x.pixel];
            for (size_t c = 0; c < sum.size(); ++c) sum[c] += y.weight * x.weight * pixel[c];
        }
    }
    return sum;
}

}  // namespace

std::string_view channelNames(resampler_pixel_layout layout) {
    constexpr std::array kNames{"bgr", "0",  "01",   "rgb",  "rgba", "0123", "bgra", "argb", "abgr",
                                "ra",  "ar", "rgba", "bgra", "argb", "abgr", "ra",   "ar"};
    return kNames.at(layout);
}

size_t valueBytes(resampler_datatype type) {
    if (type == RESAMPLER_TYPE_FLOAT) return 4;
    return type == RESAMPLER_TYPE_UINT16 || type == RESAMPLER_TYPE_HALF_FLOAT ? 2 : 1;
}

double plainKernel(resampler_filter filter, double distance, double scale) {
    const double x = std::abs(distance);
    switch (filter) {
        case RESAMPLER_FILTER_TRAPEZOID: return std::clamp((0.5 - x) / scale + 0.5, 0.0, 1.0);
        case RESAMPLER_FILTER_TRIANGLE: return std::max(1 - x, 0.0);
        case RESAMPLER_FILTER_CUBIC: return mitchellNetravali(x, 1, 0);
        case RESAMPLER_FILTER_CATMULLROM: return mitchellNetravali(x, 0, 0.5);
        case RESAMPLER_FILTER_MITCHELL: return mitchellNetravali(x, 1.0 / 3, 1.0 / 3);
        case RESAMPLER_FILTER_LANCZOS2: return lanczos(x, 2);
        case RESAMPLER_FILTER_LANCZOS2_5: return lanczos(x, 2.5);
        case RESAMPLER_FILTER_LANCZOS3: return lanczos(x, 3);
        case RESAMPLER_FILTER_LANCZOS4: return lanczos(x, 4);
        case RESAMPLER_FILTER_MK2013: return sharpenedSpline(x, {1});
        case RESAMPLER_FILTER_MKS2013_HS:
            return 0.14 * sharpenedSpline(x, {1}) + 0.86 * sharpenedSpline(x, {-1, 6, -1});
        case RESAMPLER_FILTER_MKS2013: return sharpenedSpline(x, {-1, 6, -1});
        case RESAMPLER_FILTER_MKS2021: return sharpenedSpline(x, {-1, 6, -35, 204, -35, 6, -1});
        default: return x <= 0.5 ? 1 : 0;
    }
}

float roundedKernel(int id, float x, float scale) {
    const float a = std::abs(x);
    const float square = x * x;
    const double wide = a;
    switch (id) {
        case RESAMPLER_FILTER_TRAPEZOID: {
            const float h = scale * 0.5F;
            const float t = 0.5F + h;
            if (a >= t) return 0;
            return a <= 0.5F - h ? 1 : (t - a) / scale;
        }
        case RESAMPLER_FILTER_TRIANGLE: return a <= 1 ? 1 - a : 0;
        case RESAMPLER_FILTER_CUBIC:
            if (a < 1) return (4 + a * a * (3 * a - 6)) / 6;
            return a < 2 ? (8 + a * (-12 + a * (6 - a))) / 6 : 0;
        case RESAMPLER_FILTER_CATMULLROM:
            if (a < 1) return 1 - a * a * (2.5F - 1.5F * a);
            return a < 2 ? 2 - a * (4 + a * (0.5F * a - 2.5F)) : 0;
        case RESAMPLER_FILTER_MITCHELL:
            if (a < 1) return (16 + a * a * (21 * a - 36)) / 18;
            return a < 2 ? (32 + a * (-60 + a * (36 - 7 * a))) / 18 : 0;
        case RESAMPLER_FILTER_LANCZOS2: return roundedLanczos(a, 2);
        case RESAMPLER_FILTER_LANCZOS2_5: return roundedLanczos(a, 2.5F);
        case RESAMPLER_FILTER_LANCZOS3: return roundedLanczos(a, 3);
        case RESAMPLER_FILTER_LANCZOS4: return roundedLanczos(a, 4);
        case RESAMPLER_FILTER_MK2013:
            if (a < 0.5F) return 0.75F - square;
            return a < 1.5F ? static_cast<float>(0.5 * (wide - 1.5) * (wide - 1.5)) : 0;
        case RESAMPLER_FILTER_MKS2013:
            if (a <= 0x1p-126F) return 1.0625F;
            if (a < 0.5F) return static_cast<float>(-7 * wide * wide * 0.25 + 1.0625);
            if (a < 1.5F) return static_cast<float>((4 * double{square} - 11 * wide + 7) * 0.25);
            return a < 2.5F ? static_cast<float>(-0.125 * (wide - 2.5) * (wide - 2.5)) : 0;
        case RESAMPLER_FILTER_MKS2013_HS:
            return 0.14F * roundedKernel(RESAMPLER_FILTER_MK2013, x, scale) +
                   0.86F * roundedKernel(RESAMPLER_FILTER_MKS2013, x, scale);
        case RESAMPLER_FILTER_MKS2021:
            if (a < 0.5F) return square * -1.6597222F + 1.0017362F;
            if (a < 1.5F) return (140 * square - 379 * a + 239) / 144;
            if (a < 2.5F) return (24 * square - 113 * a + 130) / -144;
            if (a < 3.5F) return (4 * square - 27 * a + 45) / 144;
            return a < 4.5F ? (4 * square - 36 * a + 81) / -1152 : 0;
        default: return 1;
    }
}

float writtenSupport(int id, float scale) {
    constexpr float kSupports[] = {1, 2, 2, 2, 2, 3, 3, 4, 3, 3, 3, 5, 0.5F};
    return id == RESAMPLER_FILTER_TRAPEZOID ? 0.5F + scale * 0.5F : kSupports[id - 2];
}

double plainSrgbToLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double plainLinearToSrgb(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double plainHalfToDouble(uint16_t half) {
    const int exponent = half >> 10 & 31;
    const int mantissa = half & 1023;
    double value = std::ldexp(exponent > 0 ? 1024 + mantissa : 2 * mantissa, exponent - 25);
    if (exponent == 31) value = mantissa == 0 ? INFINITY : NAN;
    return half >> 15 ? -value : value;
}

std::string differenceFromPlainResize(const RESAMPLER_RESIZE& record) {
    const Axis columns =
        makeAxis({record.input_width, record.input_left, record.input_right, record.output_width,
                  record.output_sub_x, record.output_sub_width, record.horizontal_filter,
                  record.horizontal_edge});
    const Axis rows = makeAxis({record.input_height, record.input_top, record.input_bottom,
                                record.output_height, record.output_sub_y, record.output_sub_height,
                                record.vertical_filter, record.vertical_edge});
    Format from{record.input_layout, record.input_type};
    Format to{record.output_layout, record.output_type};
    const bool picks = columns.filter == RESAMPLER_FILTER_POINT && rows.filter == columns.filter;
    if (picks && from.isSrgb() && to.isSrgb()) from.type = to.type = RESAMPLER_TYPE_UINT8;
    const bool weighs = !picks && from.isStraight() && (to.isStraight() || to.isPremultiplied());
    const bool unweighs =
        !picks && to.isStraight() && (from.isStraight() || from.isPremultiplied());

    const std::vector<Pixel> input = readInput(record, from, weighs);
    const double tolerance = 4e-6 + 5e-7 * std::max(columns.length, rows.length);
    for (const OutputPixel& row : rows.pixels) {
        for (const OutputPixel& column : columns.pixels) {
            if (row.isTie || column.isTie) continue;
            const Pixel pixel = filtered(input, record.input_width, column, row);
            const double alpha = pixel[to.names.size() - 1];
            for (size_t i = 0; i < to.names.size(); ++i) {
                double value = pixel[to.channelAt(i)];
                double error = tolerance;
                if (unweighs && to.names[i] != 'a') {
                    if (alpha < 4 * tolerance) continue;  // Too transparent to have a colour.
                    value /= alpha;
                    error *= (1 + std::abs(value)) / (alpha - tolerance);
                }
                const double stored = to.stored(record.output_pixels, record.output_stride_bytes,
                                                column.position, row.position, i);
                if (to.admits(stored, value - error, value + error, i)) continue;
                std::ostringstream text;
                text << "channel " << to.names[i] << " at (" << column.position << ", "
                     << row.position << ") holds " << stored << " for a linear " << value;
                return text.str();
            }
        }
    }
    return {};
}

}  // namespace support
