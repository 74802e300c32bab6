// Bytes that begin as JPEG into `loadFromMemory`. Its seeds are small files of every sampling
// layout, sequential and progressive, with and without restart intervals.

#include "image_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadImage({data, size}, rarez::ImageFormat::JPEG);
    return 0;
}
