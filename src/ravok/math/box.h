#pragma once

#include <algorithm>
#include <cstdint>

namespace ravok {

/// A rectangle of pixels. The maxima are exclusive, and y points down.
struct Box {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;

    static constexpr Box rectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
        return {x, y, x + width, y + height};
    }

    constexpr int32_t width() const { return maxX - minX; }
    constexpr int32_t height() const { return maxY - minY; }
    constexpr bool empty() const { return maxX <= minX || maxY <= minY; }

    constexpr bool contains(int32_t x, int32_t y) const {
        return x >= minX && x < maxX && y >= minY && y < maxY;
    }

    constexpr bool contains(const Box& other) const {
        return other.minX >= minX && other.maxX <= maxX && other.minY >= minY && other.maxY <= maxY;
    }

    /// The pixels in both. Its width and height are never negative.
    constexpr Box intersection(const Box& other) const {
        const int32_t left = std::max(minX, other.minX);
        const int32_t top = std::max(minY, other.minY);
        return {left, top, std::max(left, std::min(maxX, other.maxX)),
                std::max(top, std::min(maxY, other.maxY))};
    }

    constexpr bool intersects(const Box& other) const { return !intersection(other).empty(); }

    /// The smallest box that holds the pixels of both.
    constexpr Box expand(const Box& other) const {
        if (empty()) return other;
        if (other.empty()) return *this;
        return {std::min(minX, other.minX), std::min(minY, other.minY), std::max(maxX, other.maxX),
                std::max(maxY, other.maxY)};
    }

    constexpr Box translate(int32_t dx, int32_t dy) const {
        return {minX + dx, minY + dy, maxX + dx, maxY + dy};
    }

    /// Moves every edge outward, or inward for a negative margin.
    constexpr Box grow(int32_t margin) const {
        return {minX - margin, minY - margin, maxX + margin, maxY + margin};
    }

    friend constexpr bool operator==(const Box&, const Box&) = default;
};

}  // namespace ravok
