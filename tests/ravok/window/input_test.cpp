#include "ravok/window/input.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace ravok {
namespace {

using namespace std::string_literals;

TEST(Keys, TypeTheirCharacters) {
    std::string typed;
    for (int key = 0; key <= 72; ++key) typed += static_cast<char>(getCharFromKey(Key{key}));
    EXPECT_EQ(typed,
              " \0\0\0\0"
              "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\t\0\0\x7F\0\0"s);
}

TEST(Keys, OnlyDigitsAndLettersAreFoundByTheirCharacter) {
    for (char32_t character = 0; character < 0x200; ++character) {
        const Key key = getKeyFromAlphanumeric(character);
        if (character < 0x80 && std::isalnum(static_cast<int>(character))) {
            EXPECT_EQ(getCharFromKey(key), character);
        } else {
            EXPECT_EQ(key, Key::unsupported);
        }
    }
}

}  // namespace
}  // namespace ravok
