#include "plugin/dsp/saturation_table.h"

#include <cmath>

namespace plugin {

void SaturationTable::fill() {
    for (int i = 0; i < kPoints; ++i) {
        segments_[i].value = std::tanh(static_cast<float>(i) * (1 / kStepsPerUnit) - kLimit);
        if (i > 0) segments_[i - 1].slope = segments_[i].value - segments_[i - 1].value;
    }
}

}  // namespace plugin
