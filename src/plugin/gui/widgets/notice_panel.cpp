#include "plugin/gui/widgets/notice_panel.h"

#include <algorithm>
#include <optional>

namespace plugin {
namespace {

using namespace ravok;

constexpr RGBA8 kTextColor{5, 5, 5, 255};
constexpr RGBA8 kPanelColor{210, 210, 210, 255};
constexpr L8 kPressedOpacity{200};
constexpr L8 kNormalOpacity{180};
constexpr float kTextSize = 24.0F;
constexpr float kLineSpacing = 1.2F;

}  // namespace

UIClickable_NagScreen::UIClickable_NagScreen(UIContext& context, const Font& font,
                                             std::string_view text)
    : UIBufferedElementRaw(context, flagRaw),
      style_{.font = &font, .size = kTextSize, .color = kTextColor} {
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines_.pushBack(std::string(text.substr(start, end - start)));
        start = end + 1;
    }
}

Click UIClickable_NagScreen::onMouseClick(int /*x*/, int /*y*/, MouseButton /*button*/,
                                          bool /*isDoubleClick*/, MouseState /*state*/) {
    visible(false);
    setDirtyWhole();
    return Click::takenWithFocus;
}

TextStyle UIClickable_NagScreen::fittedStyle() const {
    TextStyle style = style_;
    std::optional<size_t> first;
    size_t last = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        if (!first) first = i;
        last = i;
    }
    if (!first) return style;

    // Line i of n is centred on H/2 + s (1.2 (i - n/2) + 1), s being the text size, and reaches
    // about s/2 above and below that. So the first and the last line with text stay inside when
    // s (1.2 (n/2 - first) - 0.5) and s (1.2 (last - n/2) + 1.5) are at most H/2.
    const float halfHeight = 0.5F * static_cast<float>(height());
    const float middle = 0.5F * static_cast<float>(lines_.size());
    const float reachUp = kLineSpacing * (middle - static_cast<float>(*first)) - 0.5F;
    const float reachDown = kLineSpacing * (static_cast<float>(last) - middle) + 1.5F;
    for (const float reach : {reachUp, reachDown}) {
        if (reach > 0) style.size = std::min(style.size, halfHeight / reach);
    }
    for (const std::string& line : lines_) style = style.fitted(line, {0, 0, width(), height()});
    return style;
}

void UIClickable_NagScreen::onDrawBufferedRaw(ImageRef<RGBA8> colorBuffer,
                                              ImageRef<L8> opacityBuffer) {
    colorBuffer.fillAll(kPanelColor);
    opacityBuffer.fillAll(isDragged() ? kPressedOpacity : kNormalOpacity);

    const TextStyle style = fittedStyle();
    const float lineHeight = kLineSpacing * style.size;
    const float top = 0.5F * (height() - lines_.size() * lineHeight);
    for (size_t i = 0; i < lines_.size(); ++i) {
        style.drawCentredOn(colorBuffer, lines_[i], static_cast<float>(center().first),
                            top + i * lineHeight + style.size);
    }
}

}  // namespace plugin
