#include "ravok/core/uuid.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <optional>

namespace ravok {
namespace {

constinit std::optional<UUIDGenerator> defaultGlobalRNG;

uint32_t timeOfDayInMicroseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(sinceEpoch / std::chrono::microseconds(1));
}

/// Spreads neighbouring seeds apart. Xorshift would never leave the state 0.
uint32_t scramble(uint32_t seed) {
    constexpr uint32_t kMultiplier = 1812433253;
    return std::max((seed ^ (seed >> 30)) * kMultiplier + 1, 1U);
}

}  // namespace

UUIDGenerator::UUIDGenerator(uint32_t seed) : state_(scramble(seed)) {
    draw();
}

uint32_t UUIDGenerator::draw() {
    const uint32_t word = state_;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 15;
    return word;
}

UUID UUIDGenerator::next() {
    constexpr size_t kVersionByte = 6;
    constexpr size_t kVariantByte = 8;

    UUID uuid{};
    uint32_t word = 0;
    for (size_t i = 0; i < uuid.size(); ++i) {
        word = i % sizeof(word) == 0 ? draw() : word >> 8;
        uuid[i] = static_cast<uint8_t>(word);
    }
    uuid[kVersionByte] = 0x40 | (uuid[kVersionByte] & 0x0F);
    uuid[kVariantByte] = 0x80 | (uuid[kVariantByte] & 0x3F);
    return uuid;
}

UUID generateRandomUUID() {
    if (!defaultGlobalRNG) defaultGlobalRNG.emplace(timeOfDayInMicroseconds());
    return defaultGlobalRNG->next();
}

void generateNullTerminatedRandomUUID(std::span<char> buffer, std::string_view prefix) {
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    constexpr std::string_view kLayout = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    assert(buffer.size() > prefix.size() + kUUIDTextLength);

    char* const text = std::copy(prefix.begin(), prefix.end(), buffer.data());
    size_t length = 0;
    for (const uint8_t byte : generateRandomUUID()) {
        if (kLayout[length] == '-') text[length++] = '-';
        text[length++] = kHexDigits[byte >> 4];
        text[length++] = kHexDigits[byte & 0x0F];
    }
    text[length] = '\0';
}

}  // namespace ravok
