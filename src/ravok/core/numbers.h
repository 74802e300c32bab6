#pragma once

#include <cstddef>
#include <string_view>

namespace ravok {

enum class NumberSyntax { integer, floating };

struct ParsedNumber {
    double value;
    size_t end;  ///< index of the first character that was not used
};

/// Reads a C-style number from the start of `text`, whatever the host's locale. It never fails:
/// text without digits is 0. Both syntaxes take a sign and "0x"; `floating` also takes a fraction,
/// an exponent, "inf" and "nan", while `integer` limits the value to the range of int32.
ParsedNumber parseNumberLiteral(std::string_view text, NumberSyntax syntax);

/// The same angle within -pi .. pi.
float normalizePhase(float radians);

}  // namespace ravok
