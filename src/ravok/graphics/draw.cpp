#include "ravok/graphics/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include "ravok/graphics/rounding.h"

namespace ravok {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurn = 2 * kPi;

template <class Pixel>
using Weight = std::conditional_t<std::is_same_v<Pixel, L16>, uint16_t, uint8_t>;

template <class Pixel>
constexpr Weight<Pixel> kFullWeight = std::numeric_limits<Weight<Pixel>>::max();

template <class Pixel>
Weight<Pixel> toWeight(float share) {
    return truncateToInt(clampCoordinate(share, 0.0F, 1.0F) * kFullWeight<Pixel> + 0.5F);
}

/// Pixels along one axis that a shape covers to the same extent.
struct Run {
    int32_t begin = 0;
    int32_t end = 0;
    float coverage = 0;
};

/// The first pixel, the whole ones and the last pixel between two coordinates, within the image.
std::array<Run, 3> coveredRuns(float from, float to, int32_t extent) {
    const float low = std::max(std::min(from, to), 0.0F);
    const float high = std::min(std::max(to, from), static_cast<float>(extent));
    if (!(low < high)) return {};
    const int32_t first = floorToInt(low);
    const int32_t last = floorToInt(high);
    if (first == last) return {Run{first, first + 1, high - low}};
    return {Run{first, first + 1, static_cast<float>(first + 1) - low}, Run{first + 1, last, 1.0F},
            Run{last, last + 1, high - static_cast<float>(last)}};
}

L16 slopeAt(float t, L16 c0, L16 c1) {
    return blendColor(c1, c0, toWeight<L16>(t));
}

/// Blends `color` into each pixel of `area` by `shareAt(dx, dy)`, the offsets being from (x, y).
template <class Pixel, class ShareAt>
void shade(ImageRef<Pixel> image, const Box& area, float x, float y, Pixel color, ShareAt shareAt) {
    const Box visible = area.intersection(image.bounds());
    for (int32_t row = visible.minY; row < visible.maxY; ++row) {
        for (int32_t column = visible.minX; column < visible.maxX; ++column) {
            const float share =
                shareAt(static_cast<float>(column) - x, static_cast<float>(row) - y);
            Pixel& pixel = image(column, row);
            if (share > 0) pixel = blendColor(color, pixel, toWeight<Pixel>(share));
        }
    }
}

/// Holds every pixel that lies closer to (x, y) than `radius`.
Box boxAround(float x, float y, float radius) {
    return {floorToInt(x - radius), floorToInt(y - radius), ceilToInt(x + radius) + 1,
            ceilToInt(y + radius) + 1};
}

float ringShare(float distance, float rMin, float rMax) {
    if (distance > rMax - 1) return rMax - distance;
    return distance < rMin + 1 ? distance - rMin : 1.0F;
}

}  // namespace

template <class Pixel>
void fillRectFloat(ImageRef<Pixel> image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   Pixel color, float globalAlpha) {
    const Box rect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    const Box visible = rect.intersection(image.bounds());
    const Weight<Pixel> weight = toWeight<Pixel>(globalAlpha);
    if (visible.empty() || weight == 0) return;

    const ImageRef<Pixel> target = image.crop(visible);
    if (weight == kFullWeight<Pixel>) return target.fillAll(color);
    for (int32_t y = 0; y < target.h; ++y) {
        for (Pixel& pixel : target.scanline(y)) pixel = blendColor(color, pixel, weight);
    }
}

template <class Pixel>
void aaFillRectFloat(ImageRef<Pixel> image, float x0, float y0, float x1, float y1, Pixel color,
                     float globalAlpha) {
    const std::array<Run, 3> columnRuns = coveredRuns(x0, x1, image.w);
    for (const Run& rows : coveredRuns(y0, y1, image.h)) {
        for (const Run& columns : columnRuns) {
            fillRectFloat(image, columns.begin, rows.begin, columns.end, rows.end, color,
                          columns.coverage * globalAlpha * rows.coverage);
        }
    }
}

template void fillRectFloat(ImageRef<RGBA8>, int32_t, int32_t, int32_t, int32_t, RGBA8, float);
template void fillRectFloat(ImageRef<L16>, int32_t, int32_t, int32_t, int32_t, L16, float);
template void aaFillRectFloat(ImageRef<RGBA8>, float, float, float, float, RGBA8, float);
template void aaFillRectFloat(ImageRef<L16>, float, float, float, float, L16, float);

void verticalSlope(ImageRef<L16> image, const Box& rect, L16 c0, L16 c1) {
    const Box visible = rect.intersection(image.bounds());
    if (visible.empty()) return;
    const float step = 1.0F / static_cast<float>(rect.height());
    for (int32_t y = visible.minY; y < visible.maxY; ++y) {
        const L16 value = slopeAt(static_cast<float>(y - rect.minY) * step, c0, c1);
        std::fill_n(&image(visible.minX, y), visible.width(), value);
    }
}

void horizontalSlope(ImageRef<L16> image, const Box& rect, L16 c0, L16 c1) {
    const Box visible = rect.intersection(image.bounds());
    if (visible.empty()) return;
    for (int32_t x = visible.minX; x < visible.maxX; ++x) {
        const float t = static_cast<float>(x - rect.minX) / static_cast<float>(rect.width());
        image(x, visible.minY) = slopeAt(t, c0, c1);
    }
    for (int32_t y = visible.minY + 1; y < visible.maxY; ++y) {
        std::copy_n(&image(visible.minX, visible.minY), visible.width(), &image(visible.minX, y));
    }
}

void aaSoftDisc(ImageRef<L16> image, float x, float y, float rMin, float rMax, L16 color,
                float globalAlpha, float exponent) {
    const float inner = rMin * rMin;
    const float outer = rMax * rMax;
    const Box area{truncateToInt(x - rMax - 1), truncateToInt(y - rMax - 1),
                   truncateToInt(x + rMax + 1), truncateToInt(y + rMax + 1)};
    shade(image, area, x, y, color, [=](float dx, float dy) {
        const float squared = dx * dx + dy * dy;
        if (squared < inner) return globalAlpha;
        if (squared >= outer) return 0.0F;
        return (1 - std::pow((squared - inner) / (outer - inner), exponent)) * globalAlpha;
    });
}

void aaFillSector(ImageRef<RGBA8> image, float x, float y, float rMin, float rMax, float angleStart,
                  float angleStop, RGBA8 color) {
    if (angleStart == angleStop) return;
    if (angleStart > angleStop) angleStop += kTurn;
    if (angleStart < -kPi || angleStop < -kPi) {
        angleStart += kTurn;
        angleStop += kTurn;
    }
    shade(image, boxAround(x, y, rMax), x, y, color, [=](float dx, float dy) {
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < rMin || distance >= rMax) return 0.0F;
        float angle = std::atan2(dy, dx);
        if (angle < angleStart) angle += kTurn;
        if (angle < angleStart || angle > angleStop) return 0.0F;

        const float share = ringShare(distance, rMin, rMax);
        const float step = 1 / distance;  // the angle that one pixel spans out here
        if (angle < angleStart + step) return share * (angle - angleStart) / step;
        return angle > angleStop - step ? share * (angleStop - angle) / step : share;
    });
}

}  // namespace ravok
