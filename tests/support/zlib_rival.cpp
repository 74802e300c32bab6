#include "support/zlib_rival.h"

#define ZLIB_CONST
#include <zlib.h>

#include <stdexcept>

namespace support {
namespace {

/// True when `step` reaches the end of the stream and of the input in one call.
bool runToEnd(int (*step)(z_stream*, int), z_stream& stream, std::span<const uint8_t> input,
              Bytes& output) {
    stream.next_in = input.data();
    stream.avail_in = uInt(input.size());
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    const int status = step(&stream, Z_FINISH);
    output.resize(stream.total_out);
    return status == Z_STREAM_END && stream.avail_in == 0;
}

}  // namespace

Bytes zlibDeflate(std::span<const uint8_t> input, int level, int windowBits, int strategy) {
    constexpr int kDefaultMemoryLevel = 8;
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, kDefaultMemoryLevel, strategy);
    Bytes output(input.size() + input.size() / 4 + 64);
    const bool succeeded = runToEnd(deflate, stream, input, output);
    deflateEnd(&stream);
    if (!succeeded) throw std::runtime_error("zlib could not deflate");
    return output;
}

std::optional<Bytes> zlibInflate(std::span<const uint8_t> input, int windowBits, size_t maxSize) {
    z_stream stream{};
    inflateInit2(&stream, windowBits);
    Bytes output(maxSize + 1);  // zlib refuses an empty buffer
    const bool succeeded = runToEnd(inflate, stream, input, output);
    inflateEnd(&stream);
    if (!succeeded || output.size() > maxSize) return std::nullopt;
    return output;
}

}  // namespace support
