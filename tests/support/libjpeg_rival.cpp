#include "support/libjpeg_rival.h"

#include <cstdio>
#include <cstdlib>
// libjpeg's header leaves the standard types that it uses to its includer.
#include <jpeglib.h>

#include "rarez/loader.h"

namespace support {
namespace {

[[noreturn]] void stop(j_common_ptr decoder) {
    (*decoder->err->output_message)(decoder);
    std::abort();
}

}  // namespace

rarez::Image libjpegDecode(std::span<const uint8_t> file, Upsampling upsampling) {
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = stop;
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), file.size());
    jpeg_read_header(&decoder, TRUE);
    decoder.dct_method = JDCT_ISLOW;
    decoder.do_fancy_upsampling = upsampling == Upsampling::smooth ? TRUE : FALSE;
    jpeg_start_decompress(&decoder);

    auto pixels = rarez::DecodedPixels::allocate(
        rarez::pixelTypeFor(decoder.output_components, rarez::Component::uint8),
        decoder.output_width, decoder.output_height);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = pixels->row(decoder.output_scanline);
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);

    rarez::Image image;
    rarez::finishLoad(image, std::move(pixels), 0);
    return image;
}

}  // namespace support
