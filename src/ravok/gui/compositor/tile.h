#pragma once

// How the PBR passes see a tile: row by row, in quads of four pixels with one pixel to a lane.
// The last quad of a row may be short. Its spare lanes repeat its last pixel, are computed like the
// others, and land in the spare columns of the scratch images.

#include <algorithm>
#include <array>
#include <cstdint>

#include "ravok/cpu/simd.h"
#include "ravok/gui/compositor/compositor_pass.h"
#include "ravok/math/vector.h"

namespace ravok::tile {

using simd::F32x4;
using simd::I32x4;

constexpr int32_t kQuadPixels = 4;
constexpr float kByteToUnit = 1.0F / 255.0F;

constexpr int32_t wholeQuads(int32_t pixels) {
    return (pixels + kQuadPixels - 1) / kQuadPixels * kQuadPixels;
}

/// A direction for each pixel of a quad.
struct Directions {
    F32x4 x, y, z;

    static Directions all(Vector3 v) {
        return {simd::splat(v.x()), simd::splat(v.y()), simd::splat(v.z())};
    }

    friend Directions operator+(const Directions& a, const Directions& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }

    friend F32x4 dot(const Directions& a, const Directions& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }

    /// Exact, because the specular exponent would magnify an estimate's error 500-fold.
    Directions normalized() const {
        const F32x4 scale = 1.0F / simd::sqrt(dot(*this, *this));
        return {x * scale, y * scale, z * scale};
    }
};

/// The material map's pixels of a quad. The properties run from 0 to 1.
struct Materials {
    I32x4 pixels;

    I32x4 roughnessBytes() const { return pixels & UINT8_MAX; }
    F32x4 roughness() const { return channel(0); }
    F32x4 metalness() const { return channel(1); }
    F32x4 specular() const { return channel(2); }

    F32x4 channel(int index) const {
        return simd::toFloat((pixels >> (8 * index)) & UINT8_MAX) * kByteToUnit;
    }
};

/// A light's colour as the factor for the bytes of a diffuse pixel. It leaves alpha alone.
inline F32x4 tintOf(Vector3 color) {
    return F32x4{color.x(), color.y(), color.z(), 0.0F} * kByteToUnit;
}

/// One row of a tile in every buffer. `column` counts from the tile's left edge.
class Row {
public:
    Row(const CompositorPassBuffers& buffers, int threadIndex, const Box& area, int32_t y)
        : width_(area.width()),
          diffuse_(&buffers.diffuseMap.level(0)(area.minX, y)),
          material_(&buffers.materialMap.level(0)(area.minX, y)),
          depth_(buffers.depthMap.level(0).toRef().crop(Box::rectangle(area.minX, y, width_, 1))),
          normals_(&buffers.normalBuffers[threadIndex](0, y - area.minY)),
          accumulator_(&buffers.accumBuffers[threadIndex](0, y - area.minY)),
          curvature_(&buffers.curvatureBuffers[threadIndex](0, y - area.minY)) {}

    int32_t width() const { return width_; }

    /// Each pixel's four channels, 0 .. 255.
    std::array<F32x4, kQuadPixels> diffuse(int32_t column) const {
        using namespace simd;
        const auto bytes = U8x16(loadQuad(diffuse_, column));
        const U16x8 low = widenLow(bytes);
        const U16x8 high = widenHigh(bytes);
        return {toFloat(widenLow(low)), toFloat(widenHigh(low)), toFloat(widenLow(high)),
                toFloat(widenHigh(high))};
    }

    Materials materials(int32_t column) const { return {loadQuad(material_, column)}; }

    /// The depth beside each pixel, at most one pixel away: the map's border serves its edges.
    I32x4 depth(int32_t column, int32_t dx = 0, int32_t dy = 0) const {
        return loadQuad(depth_.row(dy) + dx, column);
    }

    Directions normals(int32_t column) const {
        using namespace simd;
        const auto* floats = reinterpret_cast<const float*>(normals_ + column);
        auto x = load<F32x4>(floats);
        auto y = load<F32x4>(floats + 3);
        auto z = load<F32x4>(floats + 6);
        auto spare = shuffle<1, 2, 3, 0>(load<F32x4>(floats + 8));  // ends with the quad
        transpose(x, y, z, spare);
        return {x, y, z};
    }

    void setNormals(int32_t column, Directions n) const {
        using namespace simd;
        auto* floats = reinterpret_cast<float*>(normals_ + column);
        F32x4 last{};
        transpose(n.x, n.y, n.z, last);
        store(floats, n.x);  // each store's fourth lane is overwritten by the next
        store(floats + 3, n.y);
        store(floats + 6, n.z);
        store64(floats + 9, last);
        floats[11] = last[2];
    }

    F32x4 curvature(int32_t column) const { return simd::load<F32x4>(curvature_ + column); }
    void setCurvature(int32_t column, F32x4 c) const { simd::store(curvature_ + column, c); }

    // One pixel's four channels in the accumulator.
    F32x4 light(int32_t column) const { return simd::load<F32x4>(accumulator_ + column); }
    void add(int32_t column, F32x4 rgba) const {
        simd::store(accumulator_ + column, light(column) + rgba);
    }

    /// Adds diffuse colour * `tint` * the pixel's lane of `intensity` to each pixel of a quad.
    void addDiffuse(int32_t column, F32x4 tint, F32x4 intensity) const {
        const std::array<F32x4, kQuadPixels> colors = diffuse(column);
        add(column + 0, colors[0] * tint * simd::broadcast<0>(intensity));
        add(column + 1, colors[1] * tint * simd::broadcast<1>(intensity));
        add(column + 2, colors[2] * tint * simd::broadcast<2>(intensity));
        add(column + 3, colors[3] * tint * simd::broadcast<3>(intensity));
    }

private:
    static I32x4 loadWhole(const RGBA8* pixels) { return simd::load<I32x4>(pixels); }
    static I32x4 loadWhole(const L16* pixels) {
        return simd::widenLow(simd::load64<simd::U16x8>(pixels));
    }
    static int32_t loadOne(const RGBA8* pixel) { return simd::load<int32_t>(pixel); }
    static int32_t loadOne(const L16* pixel) { return pixel->l; }

    template <class Pixel>
    I32x4 loadQuad(const Pixel* row, int32_t column) const {
        if (column + kQuadPixels <= width_) [[likely]]
            return loadWhole(row + column);
        const int32_t last = loadOne(row + width_ - 1);
        return I32x4{loadOne(row + column), loadOne(row + std::min(column + 1, width_ - 1)), last,
                     last};
    }

    int32_t width_;
    const RGBA8* diffuse_;
    const RGBA8* material_;
    ImageRef<const L16> depth_;
    RGBf* normals_;
    RGBAf* accumulator_;
    Lf* curvature_;
};

/// The directions toward an eye above the middle of the editor, one editor size away.
class Eye {
public:
    Eye(const CompositorPassBuffers& buffers, const Box& area, int32_t y)
        : left_(area.minX),
          inverseWidth_(1.0F / static_cast<float>(buffers.diffuseMap.level(0).width())),
          y_(static_cast<float>(y) / static_cast<float>(buffers.diffuseMap.level(0).height()) -
             0.5F) {}

    Directions from(int32_t column) const {
        const F32x4 x = simd::toFloat(I32x4{0, 1, 2, 3} + (left_ + column));
        return Directions{0.5F - x * inverseWidth_, simd::splat(y_), simd::splat(1.0F)}
            .normalized();
    }

private:
    int32_t left_;
    float inverseWidth_;
    float y_;
};

}  // namespace ravok::tile
