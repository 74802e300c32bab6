#include "rarez/codecs/jpeg/input.h"

#include <algorithm>
#include <cstring>

namespace rarez::jpeg {
namespace {

/// Reads what the stream has, up to the buffer's size, and says whether it holds no more after.
size_t stream_read_jpeg(IOStream& stream, std::span<uint8_t> buffer, bool& ended) {
    const size_t read = stream.read(buffer);
    ended = read == 0 || stream.eof();
    return read;
}

}  // namespace

void Input::skip(size_t count) {
    while (count > 0) {
        if (position_ == end_) prep_in_buffer(1);
        const size_t taken = std::min(count, end_ - position_);
        position_ += taken;
        count -= taken;
    }
}

void Input::prep_in_buffer(size_t count) {
    constexpr uint8_t kMarkerStart = 0xFF;
    constexpr uint8_t kEndOfImage = 0xD9;
    std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
    end_ -= position_;
    position_ = 0;
    while (!streamEnded_ && end_ < kBlockSize) {
        end_ += stream_read_jpeg(stream_, {buffer_.data() + end_, kBlockSize - end_}, streamEnded_);
    }
    while (end_ < count) {
        buffer_[end_++] = padWithFF_ ? kMarkerStart : kEndOfImage;
        padWithFF_ = !padWithFF_;
    }
}

uint8_t BitReader::get_octet() {
    constexpr uint8_t kMarkerStart = 0xFF;
    if (atMarker_) return kMarkerStart;
    const uint8_t* next = input_.peek(2);
    if (next[0] != kMarkerStart) {
        input_.advance(1);
        return next[0];
    }
    if (next[1] == 0) {
        input_.advance(2);
    } else {
        atMarker_ = true;
    }
    return kMarkerStart;
}

void BitReader::fill() {
    while (count_ <= 56) {
        bits_ |= uint64_t{get_octet()} << (56 - count_);
        count_ += 8;
    }
}

}  // namespace rarez::jpeg
