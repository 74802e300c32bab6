// Any bytes into the QOI decoder. Its seeds are the files that FFmpeg wrote.

#include "image_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadImage({data, size}, rarez::ImageFormat::QOI);
    return 0;
}
