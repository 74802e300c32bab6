#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace ravok {

/// Takes the first character off a text that is not empty. A malformed sequence, which is a byte
/// with the continuation bytes that it announces and really has, gives one U+FFFD.
inline char32_t takeCodepoint(std::string_view& text) {
    constexpr char32_t kReplacement = 0xFFFD;
    constexpr std::array<char32_t, 5> kSmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
    const auto takeByte = [&text] {
        const auto byte = static_cast<uint8_t>(text.front());
        text.remove_prefix(1);
        return byte;
    };

    const uint8_t lead = takeByte();
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacement;

    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (takeByte() & 0x3F);
    }
    const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < kSmallestOfLength[length] || code > 0x10FFFF || isSurrogate ? kReplacement : code;
}

}  // namespace ravok
