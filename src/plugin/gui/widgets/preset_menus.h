#pragma once

#include <span>
#include <string_view>

#include "plugin/gui/widgets/menu.h"
#include "ravok/core/memory.h"

namespace plugin {

/// A drop-down menu whose value selects a row of the preset table. Picking an item, even the
/// current one, sets the other parameters from that row, each in a gesture of its own. An Alt click
/// and the host change the selector alone.
class UIPresetMenu : public UIMenu {
public:
    using Parameters = std::span<const ravok::Owned<ravok::Parameter>>;

    /// `params` is the client's own list, and is borrowed.
    UIPresetMenu(ravok::UIContext& context, const ravok::Font& font,
                 ravok::IntegerParameter& selector, Parameters params,
                 std::span<const std::string_view> items);

private:
    void onValuePicked(int value) override;

    const Parameters params_;
};

// These two are alike: both open downwards.

class UIUpVerticalmenu final : public UIPresetMenu {
public:
    using UIPresetMenu::UIPresetMenu;
};

class UIDownVerticalpresetmenu final : public UIPresetMenu {
public:
    using UIPresetMenu::UIPresetMenu;
};

}  // namespace plugin
