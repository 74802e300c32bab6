// Any bytes at all into `loadFromMemory`. Its seeds are PNG files, so that is where it digs.

#include "image_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::loadImage({data, size});
    return 0;
}
