#include "ravok/window/input.h"

#include <array>

namespace ravok {
namespace {

/// Consecutive keys that type consecutive characters.
struct KeyRun {
    Key first;
    Key last;
    char32_t firstCharacter;
};

constexpr std::array<KeyRun, 3> kAlphanumericRuns{{
    {Key::digit0, Key::digit9, U'0'},
    {Key::a, Key::z, U'a'},
    {Key::A, Key::Z, U'A'},
}};

constexpr char32_t valueOf(Key key) {
    return static_cast<char32_t>(key);
}

}  // namespace

char32_t getCharFromKey(Key key) {
    for (const auto& [first, last, firstCharacter] : kAlphanumericRuns) {
        if (key >= first && key <= last) return firstCharacter + (valueOf(key) - valueOf(first));
    }
    switch (key) {
        case Key::space: return U' ';
        case Key::backspace: return kBackspaceCharacter;
        case Key::forwardDelete: return kDeleteCharacter;
        default: return 0;
    }
}

Key getKeyFromAlphanumeric(char32_t character) {
    for (const auto& [first, last, firstCharacter] : kAlphanumericRuns) {
        if (character >= firstCharacter && character <= getCharFromKey(last)) {
            return static_cast<Key>(valueOf(first) + (character - firstCharacter));
        }
    }
    return Key::unsupported;
}

}  // namespace ravok
