#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "support/resize_case.h"

namespace {

[[noreturn]] void fail(const support::ResizeCase& resize, const std::string& fault) {
    std::fprintf(stderr, "%s\n%s\n", fault.c_str(), resize.describe().c_str());
    std::abort();
}

/// A coordinate in or around the picture, or any bit pattern at all.
double wildCoordinate(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeIntegral<int16_t>() / 4096.0;
    double value = 0;
    input.ConsumeData(&value, sizeof value);
    // In between lie filters that are allowed, but millions of pixels wide and too slow for this.
    return std::abs(value) > 8 ? value * 1e20 : value;
}

/// A caller's kernel with gaps, and with weights that can cancel out.
float combKernel(float distance, float, void*) {
    return std::round(std::sin(distance * 5.0F));
}

/// Changes one thing in the request, to something that need not make sense.
void spoil(RESAMPLER_RESIZE& r, FuzzedDataProvider& input) {
    const int32_t number = input.ConsumeIntegral<int32_t>();
    const int32_t negative = number | INT32_MIN;
    switch (input.ConsumeIntegralInRange(0, 11)) {
        case 0: r.input_left = wildCoordinate(input); break;
        case 1: r.input_right = wildCoordinate(input); break;
        case 2: r.input_top = wildCoordinate(input); break;
        case 3: r.input_bottom = wildCoordinate(input); break;
        case 4: r.output_sub_x = r.output_sub_y = number; break;
        case 5: r.output_sub_width = r.output_sub_height = number; break;
        case 6: r.input_width = r.output_height = negative; break;
        case 7: r.horizontal_filter = r.vertical_filter = resampler_filter{number}; break;
        case 8: r.horizontal_edge = r.vertical_edge = resampler_edge{number}; break;
        case 9: r.input_layout = resampler_pixel_layout{negative}; break;
        case 10: r.output_type = resampler_datatype{negative}; break;
        default:
            r.horizontal_kernel = r.vertical_kernel = combKernel;
            r.horizontal_support = r.vertical_support = [](float scale, void*) {
                return 8.0F * scale * scale + 0.25F;
            };
    }
}

}  // namespace

/// A valid request must agree with the plain resampler. A spoiled one may give any picture or none,
/// but must stay inside its buffers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int spoils = input.ConsumeBool() ? input.ConsumeIntegralInRange(1, 4) : 0;
    support::ResizeCase resize(
        [&](int low, int high) { return input.ConsumeIntegralInRange(low, high); });
    for (int i = 0; i < spoils; ++i) spoil(resize.record, input);

    const bool ran = resize.run();
    if (spoils > 0) return 0;
    if (!ran) fail(resize, "refused");
    if (const std::string fault = resize.fault(); !fault.empty()) fail(resize, fault);
    return 0;
}
