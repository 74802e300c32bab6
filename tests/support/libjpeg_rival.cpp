#include "support/libjpeg_rival.h"

#include <algorithm>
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

Bytes libjpegEncode(const rarez::Image& picture, const JpegSettings& settings) {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    errors.error_exit = stop;
    jpeg_create_compress(&encoder);
    unsigned char* file = nullptr;
    unsigned long size = 0;  // NOLINT(google-runtime-int): the library's type
    jpeg_mem_dest(&encoder, &file, &size);
    encoder.image_width = picture.width;
    encoder.image_height = picture.height;
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, settings.quality, TRUE);
    if (settings.gray) jpeg_set_colorspace(&encoder, JCS_GRAYSCALE);
    encoder.comp_info[0].h_samp_factor = settings.horizontalSampling;
    encoder.comp_info[0].v_samp_factor = settings.verticalSampling;
    encoder.restart_interval = settings.restartInterval;
    if (settings.progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);

    Bytes row(size_t(picture.width) * 3);
    while (encoder.next_scanline < encoder.image_height) {
        const uint8_t* pixel = picture.row(int(encoder.next_scanline));
        for (size_t x = 0; x < size_t(picture.width); ++x) {
            std::copy_n(pixel + 4 * x, 3, &row[3 * x]);
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&encoder, &rows, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    Bytes bytes(file, file + size);
    std::free(file);
    return bytes;
}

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

FileCoefficients libjpegCoefficients(std::span<const uint8_t> file) {
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    errors.error_exit = stop;
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), file.size());
    jpeg_read_header(&decoder, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&decoder);

    FileCoefficients coefficients{int(decoder.image_width), int(decoder.image_height), {}};
    for (int c = 0; c < decoder.num_components; ++c) {
        const jpeg_component_info& info = decoder.comp_info[c];
        const auto roundUp = [](int blocks, int multiple) {
            return (blocks + multiple - 1) / multiple * multiple;
        };
        ComponentCoefficients component{info.h_samp_factor,
                                        info.v_samp_factor,
                                        roundUp(int(info.width_in_blocks), info.h_samp_factor),
                                        roundUp(int(info.height_in_blocks), info.v_samp_factor),
                                        {}};
        // The quantisation table is in natural order, as the coefficients are.
        const UINT16* steps = info.quant_table->quantval;
        for (int y = 0; y < component.blocksDown; ++y) {
            JBLOCKARRAY row = (*decoder.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&decoder), arrays[c], JDIMENSION(y), 1, FALSE);
            for (int x = 0; x < component.blocksAcross; ++x) {
                std::array<int16_t, 64> block{};
                for (int k = 0; k < 64; ++k) block[k] = int16_t(row[0][x][k] * steps[k]);
                component.blocks.push_back(block);
            }
        }
        coefficients.components.push_back(std::move(component));
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return coefficients;
}

}  // namespace support
