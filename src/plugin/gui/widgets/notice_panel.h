#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ravok/gui/buffered_element.h"
#include "ravok/gui/text_style.h"

namespace plugin {

/// A translucent panel with centred lines of text. One click hides it for good.
class UIClickable_NagScreen final : public ravok::UIBufferedElementRaw {
public:
    /// Line feeds separate the lines of `text`.
    UIClickable_NagScreen(ravok::UIContext& context, const ravok::Font& font,
                          std::string_view text);

    /// In local coordinates.
    std::pair<int, int> center() const { return {width() / 2, height() / 2}; }

    ravok::Click onMouseClick(int x, int y, ravok::MouseButton button, bool isDoubleClick,
                              ravok::MouseState state) override;
    void onBeginDrag() override { setDirtyWhole(); }
    void onStopDrag() override { setDirtyWhole(); }

private:
    void onDrawBufferedRaw(ravok::ImageRef<ravok::RGBA8> colorBuffer,
                           ravok::ImageRef<ravok::L8> opacityBuffer) override;

    /// One size for all lines, at which each of them and the whole block fit the panel.
    ravok::TextStyle fittedStyle() const;

    const ravok::TextStyle style_;
    ravok::Vec<std::string> lines_;
};

}  // namespace plugin
