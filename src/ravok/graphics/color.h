#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

namespace ravok {

/// The channels of a pixel, in memory order.
enum class Channels { l, rgb, rgba };

/// A pixel: its components with nothing between them. Whether a colour is premultiplied is a
/// property of the image that holds it.
template <class Component, Channels Names>
struct DefColor;

template <class Component>
struct DefColor<Component, Channels::l> {
    Component l;

    friend constexpr bool operator==(const DefColor&, const DefColor&) = default;
};

template <class Component>
struct DefColor<Component, Channels::rgb> {
    Component r, g, b;

    friend constexpr bool operator==(const DefColor&, const DefColor&) = default;
};

template <class Component>
struct DefColor<Component, Channels::rgba> {
    Component r, g, b, a;

    friend constexpr bool operator==(const DefColor&, const DefColor&) = default;
};

using L8 = DefColor<uint8_t, Channels::l>;
using L16 = DefColor<uint16_t, Channels::l>;
using Lf = DefColor<float, Channels::l>;
using RGBf = DefColor<float, Channels::rgb>;
using RGBA8 = DefColor<uint8_t, Channels::rgba>;
using RGBA16 = DefColor<uint16_t, Channels::rgba>;
using RGBAf = DefColor<float, Channels::rgba>;

/// An 8-bit colour that any thread may set and read. It is kept as one 32-bit word, since an
/// atomic of the four-byte struct itself is lock-free with some compilers only.
class AtomicRGBA8 {
public:
    explicit AtomicRGBA8(RGBA8 color) : bits_(std::bit_cast<uint32_t>(color)) {}

    RGBA8 load() const { return std::bit_cast<RGBA8>(bits_.load(std::memory_order_relaxed)); }
    void store(RGBA8 color) {
        bits_.store(std::bit_cast<uint32_t>(color), std::memory_order_relaxed);
    }

    operator RGBA8() const { return load(); }  // NOLINT(google-explicit-constructor)
    AtomicRGBA8& operator=(RGBA8 color) {
        store(color);
        return *this;
    }

private:
    std::atomic<uint32_t> bits_;
};

/// Alpha stops at 255. In a diffuse map, this makes a colour glow more.
constexpr RGBA8 raiseAlpha(RGBA8 color, int amount) {
    color.a = static_cast<uint8_t>(std::clamp<int>(color.a + amount, 0, UINT8_MAX));
    return color;
}

// Blending: weight 0 gives `under`, the largest weight gives `over`, and quotients are truncated.

constexpr uint8_t blendByte(uint8_t over, uint8_t under, uint8_t weight) {
    const uint32_t share = weight;
    return static_cast<uint8_t>((over * share + under * (UINT8_MAX - share)) / UINT8_MAX);
}

/// Alpha is blended like the other channels.
constexpr RGBA8 blendColor(RGBA8 over, RGBA8 under, uint8_t weight) {
    return {blendByte(over.r, under.r, weight), blendByte(over.g, under.g, weight),
            blendByte(over.b, under.b, weight), blendByte(over.a, under.a, weight)};
}

constexpr L16 blendColor(L16 over, L16 under, uint16_t weight) {
    const uint32_t share = weight;
    return {static_cast<uint16_t>((over.l * share + under.l * (UINT16_MAX - share)) / UINT16_MAX)};
}

}  // namespace ravok
