#include "ravok/window/x11/x11_input.h"

#include <gtest/gtest.h>

#include <utility>

namespace ravok {
namespace {

using namespace std::chrono_literals;

TEST(X11Input, KeySymbolsBecomeKeys) {
    const std::pair<unsigned long, int> cases[] = {
        {0x20, 0},    {0xFF52, 1},  {0xFF54, 2},  {0xFF51, 3},  {0xFF53, 4},  {0x30, 5},
        {0x39, 14},   {0xFFB0, 5},  {0xFFB9, 14}, {0x61, 15},   {0x7A, 40},   {0x41, 41},
        {0x5A, 66},   {0xFF08, 67}, {0xFF0D, 68}, {0xFF8D, 68}, {0xFF1B, 69}, {0xFFFF, 70},
        {0xFFAF, 71}, {0xFFBA, 71}, {0xE9, 71},   {0, 71}};
    for (const auto& [keysym, key] : cases) {
        EXPECT_EQ(convertKeyFromX11(keysym), Key{key}) << std::hex << keysym;
    }
}

TEST(X11Input, ADoubleClickIsTheSameButtonSoonAndNear) {
    const std::pair<DoubleClickDetector::Press, bool> secondPresses[] = {
        {{1, 50, 50, 500'000us}, true}, {{1, 50, 50, 500'001us}, false}, {{3, 50, 50, 1ms}, false},
        {{1, 54, 46, 1ms}, true},       {{1, 55, 50, 1ms}, false},       {{1, 50, 45, 1ms}, false}};
    for (const auto& [second, isDouble] : secondPresses) {
        DoubleClickDetector detector;
        EXPECT_FALSE(detector.registerPress({1, 50, 50, 0us}));
        EXPECT_EQ(detector.registerPress(second), isDouble)
            << second.button << " at " << second.x << "," << second.y;
    }
}

}  // namespace
}  // namespace ravok
