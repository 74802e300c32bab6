#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "ravok/client/parameter.h"

namespace ravok {

/// A parameter's value and unit, such as "-6.0 dB". Making or copying one never allocates.
class ValueText {
public:
    ValueText() = default;

    /// Without `decimals`, the value loses its last three characters: the point and two decimals.
    ValueText(const Parameter& parameter, bool decimals);

    std::string_view view() const { return {characters_.data(), length_}; }

private:
    std::array<char, 256> characters_{};
    size_t length_ = 0;
};

}  // namespace ravok
