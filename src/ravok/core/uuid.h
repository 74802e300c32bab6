#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ravok {

using UUID = std::array<uint8_t, 16>;

inline constexpr size_t kUUIDTextLength = 36;

/// Version-4 UUIDs from a 32-bit xorshift generator: good for unique names, not for secrets.
class UUIDGenerator {
public:
    explicit UUIDGenerator(uint32_t seed);

    UUID next();

private:
    uint32_t draw();

    uint32_t state_;
};

/// From a process-wide generator that is seeded with the time. For the user-interface thread only.
UUID generateRandomUUID();

/// Writes `prefix`, a fresh UUID in lower-case RFC 4122 form, and a zero. `buffer` must have room.
void generateNullTerminatedRandomUUID(std::span<char> buffer, std::string_view prefix);

}  // namespace ravok
