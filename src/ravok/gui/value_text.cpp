#include "ravok/gui/value_text.h"

#include <cstring>
#include <span>

namespace ravok {

ValueText::ValueText(const Parameter& parameter, bool decimals) {
    constexpr size_t kValueRoom = 128;
    constexpr size_t kFractionLength = 3;

    parameter.toDisplayN(std::span(characters_).first(kValueRoom));
    length_ = std::strlen(characters_.data());
    if (!decimals && length_ >= kFractionLength) length_ -= kFractionLength;
    characters_[length_++] = ' ';
    length_ += parameter.label().copy(&characters_[length_], characters_.size() - length_);
}

}  // namespace ravok
