#pragma once

// A filtered byte is the difference between a byte and its prediction from three neighbours:
//     c b
//     a x      a lies `unit` bytes to the left; what is outside the picture counts as 0.

#include <cstddef>
#include <cstdint>
#include <span>

namespace rarez::png {

enum class Filter : uint8_t { none, sub, up, average, paeth };

inline constexpr int kFilterCount = 5;

/// Writes the filtered `row` to `output`. `above` is null for the first row.
void filterRow(Filter filter, int unit, const uint8_t* row, const uint8_t* above,
               std::span<uint8_t> output);

/// The reverse. `row` may overlap `filtered` if it starts at a lower address.
void unfilterRow(Filter filter, int unit, const uint8_t* filtered, const uint8_t* above,
                 std::span<uint8_t> row);

/// Takes the bytes as signed. The smaller it is for a filtered row, the better that compresses.
uint64_t sumOfMagnitudes(std::span<const uint8_t> bytes);

}  // namespace rarez::png
