#include "rarez/codecs/jpeg/input.h"

#include <algorithm>
#include <cstring>

namespace rarez::jpeg {

void Input::skip(size_t count) {
    while (count > 0) {
        if (position_ == end_) refill(1);
        const size_t taken = std::min(count, end_ - position_);
        position_ += taken;
        count -= taken;
    }
}

void Input::refill(size_t count) {
    constexpr uint8_t kMarkerStart = 0xFF;
    constexpr uint8_t kEndOfImage = 0xD9;
    std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
    end_ -= position_;
    position_ = 0;
    while (!streamEnded_ && end_ < kBlockSize) {
        const size_t read = stream_.read({buffer_.data() + end_, kBlockSize - end_});
        end_ += read;
        streamEnded_ = read == 0 || stream_.eof();
    }
    while (end_ < count) {
        buffer_[end_++] = padWithFF_ ? kMarkerStart : kEndOfImage;
        padWithFF_ = !padWithFF_;
    }
}

void BitReader::fill() {
    constexpr uint8_t kMarkerStart = 0xFF;
    while (count_ <= 56) {
        uint8_t byte = kMarkerStart;
        if (!atMarker_) {
            const uint8_t* next = input_.peek(2);
            if (next[0] != kMarkerStart) {
                byte = next[0];
                input_.advance(1);
            } else if (next[1] == 0) {
                input_.advance(2);
            } else {
                atMarker_ = true;
            }
        }
        bits_ |= uint64_t{byte} << (56 - count_);
        count_ += 8;
    }
}

}  // namespace rarez::jpeg
