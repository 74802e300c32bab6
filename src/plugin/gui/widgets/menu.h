#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ravok/client/params.h"
#include "ravok/core/vec.h"
#include "ravok/graphics/image.h"
#include "ravok/gui/buffered_element.h"
#include "ravok/gui/parameter_element.h"
#include "ravok/gui/text_style.h"

namespace plugin {

/// What sets one kind of menu apart from another.
struct MenuKind {
    enum class Axis { vertical, horizontal };
    enum class Closing {
        afterUse,  ///< A click on the open menu closes it, and so does the loss of the focus.
        never,     ///< Whatever would close it opens it.
    };

    Axis axis = Axis::vertical;
    Closing closing = Closing::afterUse;
    bool startsOpen = false;
    bool spacesLetters = false;  ///< Otherwise `letterSpacing` is only kept.
    bool drawsImage = false;     ///< Otherwise the picture of `setImage` is only kept.

    // A cell's alpha is its opacity, text included.
    ravok::RGBA8 rowColor{13, 10, 7, 200};
    ravok::RGBA8 hoverColor{145, 127, 104, 240};
    ravok::RGBA8 currentColor{160, 17, 10, 200};

    ravok::RGBA8 textColor{210, 210, 210, 230};
    float textSize = 14.0F;
};

/// Picks a value of an integer parameter from a line of equal cells, lowest value first. Closed, it
/// shows only the current value, in the first cell. An Alt click picks the default.
class UIMenu
    : public ravok::UIParameterElement<ravok::IntegerParameter, ravok::UIBufferedElementRaw>,
      public ravok::StyledText {
public:
    /// `items` has a text for each value, and is copied.
    UIMenu(ravok::UIContext& context, const MenuKind& kind, const ravok::Font& font,
           ravok::IntegerParameter& param, std::span<const std::string_view> items);

    bool isOpen() const { return isOpen_; }

    /// From now on the cells have no text. The strip has a frame for each value, lowest first:
    /// along the menu's axis if the menu draws it, and otherwise from top to bottom.
    void setImage(ravok::OwnedImage<ravok::RGBA8> image);

    void reflow() override;
    bool contains(int x, int y) const override;
    ravok::Click onMouseClick(int x, int y, ravok::MouseButton button, bool isDoubleClick,
                              ravok::MouseState state) override;
    void onMouseMove(int x, int y, int dx, int dy, ravok::MouseState state) override;
    void onMouseExit() override { setDirtyWhole(); }
    void onFocusExit() override { setOpen(kind_.closing == MenuKind::Closing::never); }

private:
    int itemCount() const { return param().maxValue() - param().minValue() + 1; }
    int shownCellCount() const { return isOpen_ ? itemCount() : 1; }
    /// Along the axis. What the division leaves over belongs to no cell.
    int cellLength() const;
    ravok::Box cellBox(int cell) const;
    /// The shown cell at a point, if there is one.
    std::optional<int> cellAt(int x, int y) const;

    void setOpen(bool open);
    /// The user has clicked the cell of `value` without Alt, and that edit has ended.
    virtual void onValuePicked(int /*value*/) {}

    void onDrawBufferedRaw(ravok::ImageRef<ravok::RGBA8> colorBuffer,
                           ravok::ImageRef<ravok::L8> opacityBuffer) override;
    ravok::RGBA8 cellColor(int cell, int currentItem) const;

    const MenuKind kind_;
    ravok::Vec<std::string> items_;
    bool isOpen_;
    int mouseX_ = 0;
    int mouseY_ = 0;

    bool imageMode_ = false;
    ravok::OwnedImage<ravok::RGBA8> sourceImage_;
    ravok::OwnedImage<ravok::RGBA8> scaledImage_;
};

/// A menu whose kind is part of its type.
template <const MenuKind& Kind>
class UIMenuOf : public UIMenu {
public:
    UIMenuOf(ravok::UIContext& context, const ravok::Font& font, ravok::IntegerParameter& param,
             std::span<const std::string_view> items)
        : UIMenu(context, Kind, font, param, items) {}
};

inline constexpr MenuKind kDropdownMenu{};

/// A list that drops down on a click, and closes on the next.
class UIVerticalDropdownMenu final : public UIMenuOf<kDropdownMenu> {
public:
    using UIMenuOf::UIMenuOf;
};

}  // namespace plugin
