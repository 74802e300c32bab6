#include "rarez/plugin.h"

#include <algorithm>
#include <cstring>

#include "rarez/codecs/jpeg/jpeg.h"
#include "rarez/codecs/png/png.h"
#include "rarez/codecs/qoi/qoi.h"
#include "rarez/codecs/qoix/qoix.h"
#include "rarez/codecs/sqz/sqz.h"

namespace rarez {
namespace {

/// Fills `bytes` from the stream without moving it.
bool peek(IOStream& stream, std::span<uint8_t> bytes) {
    const int64_t position = stream.tell();
    const bool complete = stream.read(bytes) == bytes.size();
    return stream.seek(position) && complete;
}

/// `magic` is a string literal; its terminator does not count.
template <size_t Size>
bool startsWith(IOStream& stream, const char (&magic)[Size]) {
    std::array<uint8_t, Size - 1> bytes{};
    return peek(stream, bytes) && std::memcmp(bytes.data(), magic, bytes.size()) == 0;
}

bool detectJPEG(IOStream& stream) {
    return startsWith(stream, "\xFF\xD8");
}

bool detectPNG(IOStream& stream) {
    return startsWith(stream, "\x89PNG\r\n\x1A\n");
}

bool detectQOI(IOStream& stream) {
    return startsWith(stream, "qoif");
}

bool detectQOIX(IOStream& stream) {
    return startsWith(stream, "qoix");
}

bool detectDDS(IOStream& stream) {
    return startsWith(stream, "DDS ");
}

bool detectTGA(IOStream& /*stream*/) {
    return false;
}

bool detectGIF(IOStream& stream) {
    return startsWith(stream, "GIF87a") || startsWith(stream, "GIF89a");
}

/// Two letters are weak evidence, so the size of the info header must be a known one too.
bool detectBMP(IOStream& stream) {
    constexpr size_t kFileHeaderSize = 14;
    constexpr std::array<uint32_t, 6> kInfoHeaderSizes = {12, 40, 52, 56, 108, 124};
    std::array<uint8_t, kFileHeaderSize + sizeof(uint32_t)> bytes{};
    if (!startsWith(stream, "BM") || !peek(stream, bytes)) return false;
    return std::binary_search(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(),
                              readLittleEndian32(&bytes[kFileHeaderSize]));
}

bool detectJXL(IOStream& stream) {
    return startsWith(stream, "\xFF\x0A");
}

bool detectSQZ(IOStream& stream) {
    return startsWith(stream, "\xA5");
}

bool detectWEBP(IOStream& /*stream*/) {
    return false;
}

}  // namespace

constinit const std::array<ImageFormatPlugin, kImageFormatCount> g_plugins = {{
    {"JPEG", "jpg,jpeg,jif,jfif", "image/jpeg", loadJPEG, nullptr, detectJPEG},
    {"PNG", "png", "image/png", loadPNG, savePNG, detectPNG},
    {"QOI", "qoi", "image/qoi", loadQOI, nullptr, detectQOI},
    {"QOIX", "qoix", "image/qoix", loadQOIX, nullptr, detectQOIX},
    {"DDS", "dds", "image/vnd.ms-dds", nullptr, nullptr, detectDDS},
    {"TGA", "tga", "image/tga", nullptr, nullptr, detectTGA},
    {"GIF", "gif", "image/gif", nullptr, nullptr, detectGIF},
    {"BMP", "bmp,dib", "image/bmp", nullptr, nullptr, detectBMP},
    {"JPEG XL", "jxl", "image/jxl", nullptr, nullptr, detectJXL},
    {"SQZ", "sqz", "image/sqz", loadSQZ, nullptr, detectSQZ},
    {"WebP", "webp", "image/webp", nullptr, nullptr, detectWEBP},
}};

}  // namespace rarez
