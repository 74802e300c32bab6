#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "resampler/resampler.h"

namespace support {

/// Gives a number from `low` to `high`: at random for a test, from its input for a fuzzer.
using Choose = std::function<int(int low, int high)>;

/// An arbitrary valid resize, with its pictures. They have no byte to spare, so that the address
/// sanitizer sees any step outside them.
class ResizeCase {
public:
    explicit ResizeCase(const Choose& choose);

    /// Builds the plan and runs it. False if the resampler refuses the record.
    bool run();

    /// After a run: the first thing that is wrong in the output or around its rectangle, or
    /// nothing.
    std::string fault() const;

    std::string describe() const;

    RESAMPLER_RESIZE record;

private:
    void chooseGeometry(const Choose& choose);
    void chooseFormats(const Choose& choose);
    void makePictures(const Choose& choose);
    void useCallbacks(const Choose& choose);
    void separateBuffers(resampler_info& plan);

    int splits_ = 1;
    std::vector<uint8_t> input_;
    std::vector<uint8_t> output_;
    std::vector<std::vector<float>> buffers_;
};

}  // namespace support
