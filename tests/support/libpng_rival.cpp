#include "support/libpng_rival.h"

#include <png.h>

#include "rarez/io.h"
#include "support/pictures.h"

namespace support {
namespace {

rarez::MemoryStream& streamOf(png_structp png) {
    return *static_cast<rarez::MemoryStream*>(png_get_io_ptr(png));
}

void readFromStream(png_structp png, png_bytep bytes, size_t size) {
    if (streamOf(png).read({bytes, size}) != size) png_error(png, "The file ends early");
}

void writeToStream(png_structp png, png_bytep bytes, size_t size) {
    streamOf(png).write({bytes, size});
}

void setColours(png_structp png, png_infop info, const PngContent& content) {
    if (!content.palette.empty()) {
        png_set_PLTE(png, info, reinterpret_cast<const png_color*>(content.palette.data()),
                     int(content.palette.size() / 3));
    }
    if (const Bytes& alpha = content.paletteAlpha; !alpha.empty()) {
        png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    }
    if (const auto& key = content.colourKey; !key.empty()) {
        const png_color_16 colour = {0, key.front(), key[key.size() / 2], key.back(), key.front()};
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
}

}  // namespace

PngContent pngContentOf(const rarez::Image& picture) {
    PngContent content;
    content.width = picture.width;
    content.height = picture.height;
    content.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    content.depth = 8;
    content.rows = pixelsOf(picture);
    return content;
}

Bytes libpngEncode(const PngContent& content) {
    rarez::MemoryStream stream;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &stream, writeToStream, [](png_structp) {});
    png_set_IHDR(png, info, content.width, content.height, content.depth, content.colourType,
                 content.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (content.filter >= 0) png_set_filter(png, 0, PNG_FILTER_NONE << content.filter);
    setColours(png, info, content);
    png_write_info(png, info);

    const size_t rowSize = content.rows.size() / content.height;
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass) {
        for (int y = 0; y < content.height; ++y) png_write_row(png, &content.rows[y * rowSize]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytesOf(stream.bytes());
}

LibpngPicture libpngDecode(std::span<const uint8_t> file, PngTarget target) {
    rarez::MemoryStream stream(file);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &stream, readFromStream);
    png_read_info(png, info);
    LibpngPicture picture;
    picture.colourType = png_get_color_type(png, info);
    picture.depth = png_get_bit_depth(png, info);
    png_set_expand(png);
    if (target == PngTarget::rgba8) {
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, UINT8_MAX, PNG_FILLER_AFTER);
    } else {
        png_set_swap(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    picture.width = int(png_get_image_width(png, info));
    picture.height = int(png_get_image_height(png, info));
    const size_t rowSize = png_get_rowbytes(png, info);
    picture.pixels.resize(rowSize * picture.height);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < picture.height; ++y) {
            png_read_row(png, &picture.pixels[y * rowSize], nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

}  // namespace support
