// Any bytes into the QOIX decoder. Its seeds, from the tests' encoder, reach every codec, plain
// and LZ4-wrapped.

#include "image_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadImage({data, size}, rarez::ImageFormat::QOIX);
    return 0;
}
