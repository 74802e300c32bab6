#include "support/flate_drivers.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace support {

using namespace flate;

Bytes deflateAtOnce(std::span<const uint8_t> input, uint32_t flags) {
    deflate_output_buffer output;
    if (!deflate_compress_mem_to_output(input, deflate_output_buffer_putter, &output, flags)) {
        throw std::runtime_error("Deflate failed");
    }
    return bytesOf(output.bytes.span());
}

Bytes deflateInPieces(std::span<const uint8_t> input, uint32_t flags, Pieces pieces, Flush flush) {
    const auto compressor = std::make_unique<deflate_compressor>();
    compressor->start(flags);
    Bytes whole;
    Bytes output(pieces.out);
    for (;;) {
        const auto piece = input.first(std::min(pieces.in, input.size()));
        const DeflateProgress progress = compressor->deflate_compress(
            piece, output, piece.size() == input.size() ? Flush::finish : flush);
        input = input.subspan(progress.consumed);
        whole.insert(whole.end(), output.data(), output.data() + progress.produced);
        if (progress.status == DeflateStatus::done) return whole;
        if (progress.status != DeflateStatus::okay) throw std::runtime_error("Deflate failed");
    }
}

std::optional<Bytes> inflateAtOnce(std::span<const uint8_t> input, int windowBits, size_t maxSize) {
    auto output = Buffer<uint8_t>::allocate(maxSize);
    const UncompressOutcome outcome = flate_uncompress(output.span(), input, windowBits, false);
    if (outcome.result != Result::ok) return std::nullopt;
    return bytesOf(output.span().first(outcome.produced));
}

std::optional<Bytes> inflateInPieces(std::span<const uint8_t> input, int windowBits, size_t maxSize,
                                     Pieces pieces) {
    flate_stream stream;
    Result result = stream.open(windowBits);
    Bytes whole;
    Bytes output(pieces.out);
    while (result == Result::ok && whole.size() <= maxSize) {
        const auto rest = input.subspan(stream.totalInputConsumed);
        stream.input = rest.first(std::min(pieces.in, rest.size()));
        stream.output = output;
        result = flate_inflate(stream, Flush::none);
        whole.insert(whole.end(), output.data(), stream.output.data());
    }
    if (result != Result::streamEnd || whole.size() > maxSize) return std::nullopt;
    return whole;
}

}  // namespace support
