#include "ravok/pbrwidgets/imageknob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ravok/graphics/rounding.h"
#include "ravok/gui/image_resizer.h"

namespace ravok {
namespace {

constexpr int32_t kFiveTiles = 5;
constexpr int32_t kThreeTiles = 3;
constexpr int32_t kMaxLevel = 1;  ///< only level 0 is drawn and sampled
constexpr float kByteToWord = 257;
constexpr float kWordToUnit = 1.525902e-5F;   ///< 1 / 65535
constexpr float kWordToByte = 0.0038910506F;  ///< 1 / 257

constexpr ResizeMethod kCoverageMethod{RESAMPLER_1CHANNEL, RESAMPLER_TYPE_UINT16,
                                       RESAMPLER_FILTER_DEFAULT};
constexpr ResizeMethod kDepthMethod{RESAMPLER_1CHANNEL, RESAMPLER_TYPE_UINT16,
                                    RESAMPLER_FILTER_MKS2021};
constexpr ResizeMethod kColorMethod{RESAMPLER_4CHANNEL, RESAMPLER_TYPE_UINT8,
                                    RESAMPLER_FILTER_MKS2013_HS};
constexpr ResizeMethod kPremultipliedColorMethod{RESAMPLER_RGBA_PM, RESAMPLER_TYPE_UINT16,
                                                 RESAMPLER_FILTER_MKS2013_HS};
constexpr ResizeMethod kPremultipliedDepthMethod{RESAMPLER_RGBA_PM, RESAMPLER_TYPE_UINT16,
                                                 RESAMPLER_FILTER_MKS2021};

uint8_t toByte(float value) {
    return static_cast<uint8_t>(clampCoordinate(value + 0.5F, 0, UINT8_MAX));
}

uint16_t toWord(float value) {
    return static_cast<uint16_t>(clampCoordinate(value + 0.5F, 0, UINT16_MAX));
}

}  // namespace

struct UIImageKnob::Rotation {
    float co;
    float si;
    Vector2 centre;
};

UIImageKnob::UIImageKnob(UIContext& context, DraggableParameter param, const KnobImage& picture)
    : UIKnob(context, param), picture_(picture) {}

void UIImageKnob::reflow() {
    if (!picture_.isLegacy()) return;
    const ImageRef<const RGBA8> tiles = picture_.fiveTiles();
    const int32_t n = std::min(tiles.w / kFiveTiles, tiles.h);
    scratchGrey_.size(n, n);
    scratchColor_.size(n, n);
    for (auto* map : {&coverage_, &depth_}) map->size(kMaxLevel, width(), height());
    for (auto* map : {&diffuse_, &material_}) map->size(kMaxLevel, width(), height());
    if (coverage_.levelCount() == 0) return;

    const auto fillGrey = [&](int32_t tile, auto greyOf, Mipmap<L16>& target,
                              const ResizeMethod& method) {
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t x = 0; x < n; ++x) scratchGrey_(x, y) = {greyOf(tiles(tile * n + x, y))};
        }
        ImageResizer::resizeImage<L16>(scratchGrey_.toRef(), target.level(0).toRef(), method);
    };
    const auto fillColor = [&](int32_t tile, Mipmap<RGBA8>& target) {
        tiles.crop(Box::rectangle(tile * n, 0, n, n)).blitTo(scratchColor_.toRef());
        ImageResizer::resizeImage<RGBA8>(scratchColor_.toRef(), target.level(0).toRef(),
                                         kColorMethod);
    };
    const auto coverageOf = [](RGBA8 p) { return toWord(p.r * kByteToWord); };
    const auto heightOf = [](RGBA8 p) {
        return toWord(static_cast<float>(p.r + p.g + p.b) * kByteToWord / 3);
    };
    fillGrey(0, coverageOf, coverage_, kCoverageMethod);
    fillColor(1, diffuse_);
    fillGrey(2, heightOf, depth_, kDepthMethod);
    fillColor(3, material_);
}

void UIImageKnob::lazyResizeBADAMA16() {
    const int32_t rw = truncateToInt(static_cast<float>(width()) * imageScale + 0.5F);
    const int32_t rh = truncateToInt(static_cast<float>(height()) * imageScale + 0.5F);
    if (rw == resizedWidth_ && rh == resizedHeight_) return;
    resizedWidth_ = rw;
    resizedHeight_ = rh;
    resizedTiles_.size(kMaxLevel, kThreeTiles * rw, rh);
    if (resizedTiles_.levelCount() == 0) return;

    const ImageRef<const RGBA16> tiles = picture_.threeTiles();
    const int32_t n = tiles.w / kThreeTiles;
    for (int32_t tile = 0; tile < kThreeTiles; ++tile) {
        const ResizeMethod& method =
            tile == 1 ? kPremultipliedDepthMethod : kPremultipliedColorMethod;
        ImageResizer::resizeImage<RGBA16>(
            tiles.crop(Box::rectangle(tile * n, 0, n, tiles.h)),
            resizedTiles_.level(0).toRef().crop(Box::rectangle(tile * rw, 0, rw, rh)), method);
    }
}

void UIImageKnob::onStopDraw() {
    resizedTiles_ = {};
    resizedWidth_ = -1;
    resizedHeight_ = -1;
}

void UIImageKnob::drawKnob(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                           ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects) {
    if (!picture_.isLegacy()) lazyResizeBADAMA16();
    const auto angle = static_cast<float>(static_cast<long double>(getValueAngle()) +
                                          std::numbers::pi_v<long double> / 2);
    const Rotation turn{std::cos(angle), std::sin(angle), geometry().circle.centre};
    for (const Box& rect : dirtyRects) {
        if (picture_.isLegacy()) {
            drawFiveTiles(diffuseMap, depthMap, materialMap, rect, turn);
        } else {
            drawThreeTiles(diffuseMap, depthMap, materialMap, rect, turn);
        }
    }
}

void UIImageKnob::drawFiveTiles(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                                ImageRef<RGBA8> materialMap, const Box& rect,
                                const Rotation& turn) const {
    if (coverage_.levelCount() == 0) return;
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    const uint8_t emissive = isDragged()     ? emissiveDragged
                             : isMouseOver() ? emissiveHovered
                                             : emissiveIdle;
    for (int32_t py = rect.minY; py < rect.maxY; ++py) {
        for (int32_t px = rect.minX; px < rect.maxX; ++px) {
            const float dx = static_cast<float>(px) - turn.centre.x();
            const float dy = static_cast<float>(py) - turn.centre.y();
            const float u = turn.co * dx + turn.si * dy + w / 2;
            const float v = turn.co * dy - turn.si * dx + h / 2;
            if (!(u >= 0.5F && u < w - 0.5F && v >= 0.5F && v < h - 0.5F)) continue;
            const float k = coverage_.linearSample(0, u, v);
            if (!(k > 0)) continue;
            const uint8_t alpha = toByte(k / kByteToWord);

            if (drawDiffuse) {
                const Vector4 c = diffuse_.linearSample(0, u, v);
                const RGBA8 color{toByte(c.x()), toByte(c.y()), toByte(c.z()),
                                  toByte(c.w() + static_cast<float>(emissive))};
                diffuseMap(px, py) = blendColor(color, diffuseMap(px, py), alpha);
            }
            if (drawMaterial) {
                const Vector4 m = material_.linearSample(0, u, v);
                const RGBA8 color{toByte(m.x()), toByte(m.y()), toByte(m.z()), toByte(m.w())};
                materialMap(px, py) = blendColor(color, materialMap(px, py), alpha);
            }
            if (drawDepth) {
                const float q = k * kWordToUnit;
                const float d = depth_.linearSample(0, u, v);
                L16& old = depthMap(px, py);
                old.l = toWord((1 - q) * static_cast<float>(old.l) + q * d);
            }
        }
    }
}

void UIImageKnob::drawThreeTiles(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                                 ImageRef<RGBA8> materialMap, const Box& rect,
                                 const Rotation& turn) const {
    if (resizedTiles_.levelCount() == 0) return;
    const auto rw = static_cast<float>(resizedWidth_);
    const auto rh = static_cast<float>(resizedHeight_);
    const float f = imageScale;
    const auto sample = [&](bool cubic, float u, float v) {
        return cubic ? resizedTiles_.cubicSample(0, u, v) : resizedTiles_.linearSample(0, u, v);
    };
    for (int32_t py = rect.minY; py < rect.maxY; ++py) {
        for (int32_t px = rect.minX; px < rect.maxX; ++px) {
            const float dx = static_cast<float>(px) - turn.centre.x();
            const float dy = static_cast<float>(py) - turn.centre.y();
            const float u = rw / 2 + f * (turn.co * dx + turn.si * dy);
            const float v = rh / 2 + f * (turn.co * dy - turn.si * dx);
            if (!(u >= 0.5F && u < rw - 0.5F && v >= 0.5F && v < rh - 0.5F)) continue;

            if (drawDiffuse) {
                // Premultiplied: old (1 - a) + P, in 16 bits and back.
                const Vector4 p = sample(cubicDiffuse, u, v);
                if (p.w() > 0) {
                    const float a = p.w() * kWordToUnit;
                    RGBA8& old = diffuseMap(px, py);
                    const auto over = [&](uint8_t under, float value) {
                        return toByte((static_cast<float>(under) * kByteToWord * (1 - a) + value) *
                                      kWordToByte);
                    };
                    old = {over(old.r, p.x()), over(old.g, p.y()), over(old.b, p.z()),
                           over(old.a, static_cast<float>(emissiveIdle) * kByteToWord * a)};
                }
            }
            if (drawMaterial) {
                const Vector4 p = sample(cubicMaterial, u + 2 * rw, v);
                if (p.w() > 0) {
                    const int32_t keep = UINT8_MAX - toByte(p.w() / kByteToWord);
                    RGBA8& old = materialMap(px, py);
                    const auto over = [&](uint8_t under, float value) {
                        const int32_t sum = toByte(value / kByteToWord) + under * keep / UINT8_MAX;
                        return static_cast<uint8_t>(std::min<int32_t>(sum, UINT8_MAX));
                    };
                    old = {over(old.r, p.x()), over(old.g, p.y()), over(old.b, p.z()),
                           over(old.a, 0)};
                }
            }
            if (drawDepth) {
                const Vector4 p = sample(cubicDepth, u + rw, v);
                if (p.w() > 0) {
                    L16& old = depthMap(px, py);
                    old.l = toWord((1 - p.w() * kWordToUnit) * static_cast<float>(old.l) + p.y());
                }
            }
        }
    }
}

}  // namespace ravok
