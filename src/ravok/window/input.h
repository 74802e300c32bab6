#pragma once

// What a window tells of the mouse and the keyboard, the same on every window system.

namespace ravok {

enum class MouseButton { left, right, middle, x1, x2 };

struct MouseState {
    bool leftButtonDown = false;
    bool rightButtonDown = false;
    bool middleButtonDown = false;
    bool x1ButtonDown = false;
    bool x2ButtonDown = false;
    bool ctrlPressed = false;
    bool shiftPressed = false;
    bool altPressed = false;

    friend constexpr bool operator==(const MouseState&, const MouseState&) = default;
};

enum class MouseCursor {
    standard,
    pointingHand,
    crosshair,
    openHand,
    resizeVertical,
    resizeHorizontal,
    resizeDiagonal,
    invisible,
};

/// The digits and letters are runs of values, of which only the ends have names.
enum class Key {
    space,
    upArrow,
    downArrow,
    leftArrow,
    rightArrow,
    digit0,
    digit9 = digit0 + 9,
    a,
    z = a + 25,
    A,
    Z = A + 25,
    backspace,
    enter,
    escape,
    forwardDelete,
    unsupported,
};

/// The code that `getCharFromKey` gives for backspace. It is not ASCII's.
inline constexpr char32_t kBackspaceCharacter = 9;
inline constexpr char32_t kDeleteCharacter = 127;

/// The character that a key types, or 0 when it types none.
char32_t getCharFromKey(Key key);

/// The key of an ASCII digit or letter. Any other character is `Key::unsupported`.
Key getKeyFromAlphanumeric(char32_t character);

}  // namespace ravok
