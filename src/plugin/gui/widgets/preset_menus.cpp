#include "plugin/gui/widgets/preset_menus.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "plugin/gui/widgets/preset_table.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr MenuKind kPresetMenu{.spacesLetters = true,
                               .drawsImage = true,
                               .rowColor = {13, 10, 7, 240},
                               .currentColor = {100, 87, 68, 240},
                               .textColor = {230, 230, 230, 230},
                               .textSize = 24.0F};

template <class... Kinds>
bool isOneOf(const Parameter& parameter) {
    return (dynamic_cast<const Kinds*>(&parameter) || ...);
}

/// The plain value that an entry of the table stands for; nothing for a kind that presets skip.
std::optional<double> plainValueFor(const Parameter& target, float entry) {
    if (isOneOf<LinearFloatParameter, LogFloatParameter, GainParameter>(target)) return entry;
    if (isOneOf<EnumParameter>(target)) return std::trunc(entry);
    if (isOneOf<BoolParameter>(target)) return entry != 0.0F ? 1.0 : 0.0;
    return std::nullopt;
}

}  // namespace

UIPresetMenu::UIPresetMenu(UIContext& context, const Font& font, IntegerParameter& selector,
                           Parameters params, std::span<const std::string_view> items)
    : UIMenu(context, kPresetMenu, font, selector, items), params_(params) {}

void UIPresetMenu::onValuePicked(int value) {
    if (value < 0 || value >= kPresetRows) return;
    const size_t count = std::min<size_t>(params_.size(), kPresetColumns);
    for (size_t index = 1; index < count; ++index) {
        Parameter& target = *params_[index];
        const std::optional<double> plain = plainValueFor(target, presetvalues_row1[value][index]);
        if (!plain) continue;
        const ScopedListener listening(target, *this);
        editParameter(target, *plain);
    }
}

}  // namespace plugin
