#pragma once

// Menus whose cells are columns.

#include "plugin/gui/widgets/menu.h"

namespace plugin {

inline constexpr MenuKind kHorizontalFloatMenu{.axis = MenuKind::Axis::horizontal};

/// Unfolds to the right on a click, and closes on the next.
class UIhorizontalfloatmenu final : public UIMenuOf<kHorizontalFloatMenu> {
public:
    using UIMenuOf::UIMenuOf;
};

inline constexpr MenuKind kHorizontalDropMenu{.axis = MenuKind::Axis::horizontal,
                                              .currentColor = {100, 87, 68, 240}};

/// Like `UIhorizontalfloatmenu`, but marks the current value in brown.
class UIHorizontalDropMenu final : public UIMenuOf<kHorizontalDropMenu> {
public:
    using UIMenuOf::UIMenuOf;
};

inline constexpr MenuKind kHorizontalFixedMenu{.axis = MenuKind::Axis::horizontal,
                                               .closing = MenuKind::Closing::never};

/// Unfolds on the first click, and then stays open.
class UIhorizontalfixedmenu final : public UIMenuOf<kHorizontalFixedMenu> {
public:
    using UIMenuOf::UIMenuOf;
};

inline constexpr MenuKind kButtonRowMenu{.axis = MenuKind::Axis::horizontal,
                                         .closing = MenuKind::Closing::never,
                                         .startsOpen = true,
                                         .spacesLetters = true,
                                         .drawsImage = true,
                                         .rowColor = {184, 179, 169, 50},
                                         .hoverColor = {165, 35, 35, 240},
                                         .currentColor = {255, 255, 255, 240},
                                         .textColor = {1, 1, 1, 240},
                                         .textSize = 20.0F};

/// A row of light buttons that is always open. It can show pictures in place of its texts.
class UIFixedHorizontalmenu final : public UIMenuOf<kButtonRowMenu> {
public:
    using UIMenuOf::UIMenuOf;
};

}  // namespace plugin
