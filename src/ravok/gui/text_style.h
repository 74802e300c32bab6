#pragma once

#include <span>
#include <string_view>

#include "ravok/graphics/font.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/math/box.h"

namespace ravok {

/// How a line of text is drawn. Sizes are in pixels.
struct TextStyle {
    static constexpr float kDefaultSize = 16.0F;

    const Font* font = nullptr;  ///< Outlives the widget. Without one, nothing is drawn.
    float size = kDefaultSize;
    float letterSpacing = 0.0F;
    RGBA8 color{};

    /// This style if `text` fits into `room` in it, and otherwise the largest smaller one that
    /// does.
    TextStyle fitted(std::string_view text, const Box& room) const;

    void drawCentredOn(ImageRef<RGBA8> image, std::string_view text, float x, float y) const;

    /// Draws `text` in the middle of `room`, but only inside `dirtyRects`.
    void drawCentredIn(ImageRef<RGBA8> image, std::string_view text, const Box& room,
                       std::span<const Box> dirtyRects) const;

    /// The same, but no larger than it fits.
    void drawInside(ImageRef<RGBA8> image, std::string_view text, const Box& room,
                    std::span<const Box> dirtyRects) const;
};

/// The text settings that labels and menus have in common. Set them on the thread that lays out.
class StyledText {
public:
    const Font* font() const { return style_.font; }
    const Font* font(const Font& font) { return restyle(style_.font, &font); }

    float textSize() const { return style_.size; }
    float textSize(float size) { return restyle(style_.size, size); }

    float letterSpacing() const { return style_.letterSpacing; }
    float letterSpacing(float spacing) { return restyle(style_.letterSpacing, spacing); }

    /// The colour that the text is drawn in.
    void color(RGBA8 color) { restyle(style_.color, color); }

    /// Sets size and spacing together, and asks for no redraw.
    void settextresizefactor(float factor) {
        constexpr float kSpacing = 2.0F;
        style_.size = TextStyle::kDefaultSize * factor;
        style_.letterSpacing = kSpacing * factor;
    }

protected:
    explicit StyledText(const TextStyle& style = {}) : style_(style) {}
    virtual ~StyledText() = default;

    const TextStyle& style() const { return style_; }

private:
    virtual void onStyleChanged() {}

    template <class Value>
    Value restyle(Value& setting, Value value) {
        setting = value;
        onStyleChanged();
        return value;
    }

    TextStyle style_;
};

}  // namespace ravok
