#pragma once

#include <cstdint>
#include <span>

/// The files that are compiled into the binary: the PNGs that tools/artwork draws, and a font.
namespace plugin::resources {

std::span<const uint8_t> background();
std::span<const uint8_t> cutoffKnob();
std::span<const uint8_t> levelKnob();  ///< For the two gains and the mix.
std::span<const uint8_t> resonanceKnob();
std::span<const uint8_t> switchOn();
std::span<const uint8_t> switchOff();
std::span<const uint8_t> font();

}  // namespace plugin::resources
