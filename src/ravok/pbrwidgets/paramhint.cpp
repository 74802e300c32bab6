#include "ravok/pbrwidgets/paramhint.h"

#include <algorithm>
#include <cmath>

#include "ravok/graphics/draw.h"
#include "ravok/graphics/rounding.h"
#include "ravok/pbrwidgets/color_mix.h"

namespace ravok {
namespace {

constexpr float kFullHeight = 65535;

}  // namespace

UIParamHint::UIParamHint(UIContext& context, Parameter& param, const Font& font)
    : UIParameterElement(context, flagPBR | flagAnimated, param), font_(font) {}

void UIParamHint::onParameterChanged(Parameter&) {
    if (editCount_.load() > 0) changed_.store(true);
}

std::string_view UIParamHint::paramString() {
    text_ = ValueText(param(), true);
    return text_.view();
}

void UIParamHint::onAnimate(double dt, double) {
    const bool changed = changed_.exchange(false);
    if (changed) {
        timeSinceChange_ = 0;
        shownText_ = paramString();
    }

    const float target = timeSinceChange_ < displayDuration || editCount_.load() > 0 ? 1.0F : 0.0F;
    if (fadeLevel_ < target) {
        fadeLevel_ = static_cast<float>(std::min<double>(target, fadeLevel_ + dt / fadeInDuration));
        setDirtyWhole();
    } else if (fadeLevel_ > target) {
        fadeLevel_ =
            static_cast<float>(std::max<double>(target, fadeLevel_ - dt / fadeOutDuration));
        setDirtyWhole();
    } else if (changed) {
        setDirtyWhole();
    }
    timeSinceChange_ += dt;
}

void UIParamHint::onDrawBufferedPBR(ImageRef<RGBA8> diffuse, ImageRef<L16> depth,
                                    ImageRef<RGBA8> material, ImageRef<L8> diffuseOpacity,
                                    ImageRef<L8> depthOpacity, ImageRef<L8> materialOpacity) {
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    // The plate slides in during the first half of the fade, and the box grows in the second.
    const float s = 2 * fadeLevel_;
    const float b = std::clamp(s, 0.0F, 1.0F);
    const float plateTop = h - b * h;

    aaFillRectFloat(material, 0, 0, w, plateTop, hiddenMaterial, hiddenMaterialAlpha);
    if (width() == 0 || plateTop == h) return;
    aaFillRectFloat(depth, 0, plateTop, w, h, L16{0});
    aaFillRectFloat(diffuse, 0, plateTop, w, h, plateDiffuse);

    const float t = s - 1;
    const float scale = 0.2F * t + 0.8F;
    const float boxWidth = scale * w;
    const float boxHeight = scale * h;
    const float left = (1 - scale) * w / 2;
    const float top = std::max((1 - scale) * h / 2, plateTop);
    const float right = w - left;
    const float bottom = h - (1 - scale) * h / 2;
    const Box shown{truncateToInt(left + 0.5F), truncateToInt(top + 0.5F),
                    truncateToInt(right + 0.5F), truncateToInt(bottom + 0.5F)};
    if (shown.empty()) return;

    const float boxDepth =
        static_cast<float>(boxDepthLow) + static_cast<float>(boxDepthHigh - boxDepthLow) * t;
    aaFillRectFloat(depth, left, top, right, bottom,
                    L16{static_cast<uint16_t>(clampCoordinate(boxDepth, 0, kFullHeight))});
    aaFillRectFloat(material, left, top, right, bottom, boxMaterial);
    aaFillRectFloat(diffuse, left, top, right, bottom,
                    mixColors(boxDiffuseLow, boxDiffuseHigh, t, MixRounding::nearest));

    // Centred on the box, with the middle of an "x" on the box's middle. The box is cut from the
    // top by the plate, so the text is placed from the shown part's bottom right corner.
    const float size = textSize * scale;
    const ImageRef<RGBA8> textArea = diffuse.crop(shown.intersection(diffuse.bounds()));
    const float x = static_cast<float>(shown.width()) - boxWidth / 2;
    const float y = static_cast<float>(shown.height()) - boxHeight / 2 + font_.xHeight(size) / 2;
    fillText(textArea, font_, shownText_, size, 0,
             mixColors(textColorLow, textColorHigh, t, MixRounding::nearest), x, y,
             HorizontalAlignment::center, VerticalAlignment::baseline);

    const L8 opacity{static_cast<uint8_t>(truncateToInt(UINT8_MAX * b + 0.5F))};
    for (const ImageRef<L8> map : {diffuseOpacity, depthOpacity, materialOpacity})
        map.fillAll(opacity);
}

}  // namespace ravok
