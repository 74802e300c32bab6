#include "ravok/window/cocoa/cocoa_input.h"

#include <array>
#include <utility>

#include "ravok/macos/cocoa/appkit.h"

namespace ravok {

using namespace macos;

namespace {

constexpr std::array<std::pair<uint16_t, Key>, 8> kControlKeyCodes{{
    {36, Key::enter},
    {51, Key::backspace},
    {53, Key::escape},
    {117, Key::forwardDelete},
    {123, Key::leftArrow},
    {124, Key::rightArrow},
    {125, Key::downArrow},
    {126, Key::upArrow},
}};

/// By digit. Code 90 is not on the keypad.
constexpr std::array<uint16_t, 10> kKeypadCodes{82, 83, 84, 85, 86, 87, 88, 89, 91, 92};

}  // namespace

Key convertKeyFromCocoa(id event) {
    const uint16_t keyCode = NSEvent::keyCode(event);
    for (const auto& [code, key] : kControlKeyCodes) {
        if (code == keyCode) return key;
    }
    for (char32_t digit = 0; digit < kKeypadCodes.size(); ++digit) {
        if (kKeypadCodes[digit] == keyCode) return getKeyFromAlphanumeric(U'0' + digit);
    }

    id characters = NSEvent::charactersIgnoringModifiers(event);
    if (NSString::length(characters) == 0) return Key::unsupported;
    return getKeyFromAlphanumeric(NSString::characterAtIndex(characters, 0));
}

MouseState convertStateFromCocoa(id event) {
    const NSUInteger buttons = NSEvent::pressedMouseButtons();
    const NSUInteger modifiers = NSEvent::modifierFlags(event);
    return {
        .leftButtonDown = (buttons & NSEvent::kLeftButton) != 0,
        .rightButtonDown = (buttons & NSEvent::kRightButton) != 0,
        .middleButtonDown = (buttons & NSEvent::kMiddleButton) != 0,
        .ctrlPressed = (modifiers & NSEvent::kControlFlag) != 0,
        .shiftPressed = (modifiers & NSEvent::kShiftFlag) != 0,
        .altPressed = (modifiers & NSEvent::kOptionFlag) != 0,
    };
}

}  // namespace ravok
