#pragma once

namespace plugin {

/// Hosts store these numbers in their projects, so they never change.
enum ParameterIndex {
    kInputGain,
    kOversampling,
    kMode,
    kStage,
    kCutoff,
    kResonance,
    kMix,
    kOutputGain,
};

}  // namespace plugin
