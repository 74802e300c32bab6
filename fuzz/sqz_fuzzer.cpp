// Any bytes into the SQZ decoder. Its seeds, from the tests' encoder, hold every colour mode and
// scan order.

#include "image_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadImage({data, size}, rarez::ImageFormat::SQZ);
    return 0;
}
