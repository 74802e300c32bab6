#include "ravok/core/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>

namespace ravok {
namespace {

/// A cursor over text that compares letters without regard to case.
class Scanner {
public:
    explicit Scanner(std::string_view text)
        : text_(text), position_(std::min(text.find_first_not_of(" \t\n\f\r"), text.size())) {}

    size_t position() const { return position_; }

    bool accept(std::string_view lowerCaseWord) {
        for (size_t i = 0; i < lowerCaseWord.size(); ++i) {
            if (peek(i) != lowerCaseWord[i]) return false;
        }
        position_ += lowerCaseWord.size();
        return true;
    }

    /// Takes an optional sign; true for a minus.
    bool acceptSign() { return !accept("+") && accept("-"); }

    std::optional<int> acceptDigit(int base) {
        const size_t digit = std::string_view("0123456789abcdef", base).find(peek(0));
        if (digit == std::string_view::npos) return std::nullopt;
        ++position_;
        return static_cast<int>(digit);
    }

private:
    char peek(size_t offset) const {
        const char c = position_ + offset < text_.size() ? text_[position_ + offset] : '\0';
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }

    std::string_view text_;
    size_t position_;
};

double readWhole(Scanner& scanner, int base) {
    double value = 0;
    while (const std::optional<int> digit = scanner.acceptDigit(base)) {
        value = value * base + *digit;
    }
    return value;
}

double readFraction(Scanner& scanner, int base) {
    constexpr double kFinestDivisor = 1e300;  // further digits would overflow both sums
    double digits = 0;
    double divisor = 1;
    while (const std::optional<int> digit = scanner.acceptDigit(base)) {
        if (divisor > kFinestDivisor) continue;
        digits = digits * base + *digit;
        divisor *= base;
    }
    return digits / divisor;
}

double powerBySquaring(double base, uint32_t exponent) {
    double result = 1;
    for (; exponent != 0; exponent >>= 1, base *= base) {
        if (exponent & 1) result *= base;
    }
    return result;
}

double applyExponent(Scanner& scanner, double value, double base) {
    constexpr double kBeyondAnyDouble = 4096;
    const bool negative = scanner.acceptSign();
    const double exponent = std::min(readWhole(scanner, 10), kBeyondAnyDouble);
    if (value == 0) return 0;  // even times an infinite scale
    const double scale = powerBySquaring(base, static_cast<uint32_t>(exponent));
    return negative ? value / scale : value * scale;
}

double readMagnitude(Scanner& scanner, NumberSyntax syntax) {
    const bool floating = syntax == NumberSyntax::floating;
    if (floating && (scanner.accept("infinity") || scanner.accept("inf"))) {
        return std::numeric_limits<double>::infinity();
    }
    if (floating && scanner.accept("nan")) return std::numeric_limits<double>::quiet_NaN();

    const bool hexadecimal = scanner.accept("0x");
    const int base = hexadecimal ? 16 : 10;
    double value = readWhole(scanner, base);
    if (!floating) return value;
    if (scanner.accept(".")) value += readFraction(scanner, base);
    if (!scanner.accept(hexadecimal ? "p" : "e")) return value;
    return applyExponent(scanner, value, hexadecimal ? 2 : 10);
}

}  // namespace

ParsedNumber parseNumberLiteral(std::string_view text, NumberSyntax syntax) {
    Scanner scanner(text);
    const bool negative = scanner.acceptSign();
    double value = readMagnitude(scanner, syntax);
    if (negative) value = -value;
    if (syntax == NumberSyntax::integer) value = std::clamp<double>(value, INT32_MIN, INT32_MAX);
    return {value, scanner.position()};
}

float normalizePhase(float radians) {
    return std::remainder(radians, 2 * std::numbers::pi_v<float>);
}

}  // namespace ravok
