#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "ravok/graphics/color.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/graphics/rounding.h"

namespace ravok {

/// Blends `color` into the pixels that lie closer to (x, y) than `radius`, each by the weight that
/// `shareAt` gives for its squared distance: 0 leaves a pixel, 1 replaces it. Distances are those
/// of the pixels' top left corners. For `RGBA8` and `L16`.
template <class Pixel, class ShareAt>
void shadeDisc(ImageRef<Pixel> image, float x, float y, float radius, Pixel color,
               ShareAt shareAt) {
    using Weight = std::conditional_t<std::is_same_v<Pixel, L16>, uint16_t, uint8_t>;
    constexpr auto kFull = static_cast<float>(std::numeric_limits<Weight>::max());
    if (!(radius > 0)) return;

    const float squaredRadius = radius * radius;
    const int32_t left = std::max(0, truncateToInt(x - radius - 1));
    const int32_t top = std::max(0, truncateToInt(y - radius - 1));
    const int32_t right = std::min(image.w, truncateToInt(x + radius + 1));
    const int32_t bottom = std::min(image.h, truncateToInt(y + radius + 1));
    for (int32_t row = top; row < bottom; ++row) {
        const float dy = static_cast<float>(row) - y;
        for (int32_t column = left; column < right; ++column) {
            const float dx = static_cast<float>(column) - x;
            const float dd = dx * dx + dy * dy;
            if (!(dd < squaredRadius)) continue;
            const float share = clampCoordinate(shareAt(dd), 0, 1);
            const auto weight = static_cast<Weight>(truncateToInt(share * kFull + 0.5F));
            Pixel& pixel = image(column, row);
            pixel = blendColor(color, pixel, weight);
        }
    }
}

}  // namespace ravok
