#pragma once

#include <cstdint>
#include <initializer_list>

#include "ravok/math/box.h"

/// Where everything sits at scale 1. The editor places its widgets by this, and tools/artwork
/// draws the pictures around them by it.
namespace plugin::layout {

inline constexpr int32_t kWidth = 759;
inline constexpr int32_t kHeight = 689;
inline constexpr std::initializer_list<float> kScales{0.65F, 0.75F, 0.85F, 1.0F, 1.25F, 1.5F};

inline constexpr ravok::Box kCutoffKnob{90, 80, 217, 207};
inline constexpr ravok::Box kCutoffLabel{117, 210, 202, 242};
inline constexpr ravok::Box kStageMenu{242, 66, 274, 98};
inline constexpr ravok::Box kModeSwitch{225, 197, 289, 261};
inline constexpr ravok::Box kResonanceKnob{105, 329, 201, 425};

inline constexpr ravok::Box kInputGainKnob{360, 100, 456, 196};
inline constexpr ravok::Box kInputGainLabel{360, 160, 450, 270};
inline constexpr ravok::Box kMixKnob{360, 325, 456, 421};
inline constexpr ravok::Box kMixLabel{360, 385, 470, 495};
inline constexpr ravok::Box kOutputGainKnob{360, 545, 456, 641};
inline constexpr ravok::Box kOutputGainLabel{360, 605, 450, 715};

inline constexpr ravok::Box kInputMeter{540, 140, 560, 680};
inline constexpr ravok::Box kOutputMeter{640, 140, 660, 680};
inline constexpr ravok::Box kInputPeak{498, 613, 598, 653};
inline constexpr ravok::Box kOutputPeak{598, 613, 698, 653};

inline constexpr ravok::Box kOversamplingMenu{695, 130, 720, 210};
inline constexpr ravok::Box kVersionLabel{490, 75, 550, 135};
inline constexpr ravok::Box kNotice{50, 100, 550, 550};

/// The side of the resize grip, which keeps its size at every scale.
inline constexpr int32_t kGripSize = 30;

inline constexpr float kMeterMinDb = -60.0F;
inline constexpr float kMeterMaxDb = 6.0F;

/// The frames in a knob's picture strip: one for each hundredth, or for each choice.
inline constexpr int32_t kKnobFrames = 101;
inline constexpr int32_t kResonanceFrames = 5;

}  // namespace plugin::layout
