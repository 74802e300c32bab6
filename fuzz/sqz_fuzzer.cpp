// Any bytes into the SQZ decoder. Its seeds, from the tests' encoder, hold every colour mode and
// scan order.

#include "image_loading.h"
#include "rarez/io.h"

namespace {

/// A few bytes can ask for megapixels, which take seconds under the sanitizers whatever the stream
/// holds. The stream is read alike at any size, so the search stays with small pictures.
constexpr uint32_t kMaxFuzzedPixels = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 5) {
        const uint32_t width = rarez::readBigEndian16(data + 1) + 1U;
        const uint32_t height = rarez::readBigEndian16(data + 3) + 1U;
        if (width * height > kMaxFuzzedPixels) return 0;
    }
    fuzz::loadImage({data, size}, rarez::ImageFormat::SQZ);
    return 0;
}
