#include "plugin/gui/widgets/message_knob.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr float kMessageSize = 12.0F;
constexpr RGBA8 kMessageColor{66, 120, 171, 200};

}  // namespace

UIFilmstripdemoKnob::UIFilmstripdemoKnob(UIContext& context, DraggableParameter param,
                                         ImageRef<const RGBA8> filmstrip, int numFrames,
                                         const Font& font)
    : UIFilmstripKnob(context, param, filmstrip, numFrames),
      StyledText({.font = &font, .size = kMessageSize, .color = kMessageColor}) {}

void UIFilmstripdemoKnob::displayMessage(std::string_view text) {
    message_ = {messageBuffer_.data(), text.copy(messageBuffer_.data(), messageBuffer_.size())};
    messageShown_ = false;
    setDirtyWhole();
}

void UIFilmstripdemoKnob::onBeginDrag() {
    UIFilmstripKnob::onBeginDrag();
    messageShown_ = true;
}

void UIFilmstripdemoKnob::onStopDrag() {
    UIFilmstripKnob::onStopDrag();
    messageShown_ = false;
}

void UIFilmstripdemoKnob::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    if (!firstDrawFlag && !secondDrawFlag) return;
    UIFilmstripKnob::onDrawRaw(rawMap, dirtyRects);
    if (!messageShown_) return;

    const float x = 0.5F * width() + textOffset.x();
    const float y = 0.5F * height() + textOffset.y();
    for (const Box& dirty : dirtyRects) {
        fillText(rawMap.crop(dirty), *font(), message_, textSize(), /*letterSpacingPx=*/0.0F,
                 style().color, x - dirty.minX, y - dirty.minY, HorizontalAlignment::center,
                 VerticalAlignment::baseline);
    }
}

}  // namespace plugin
