#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rarez/io.h"

namespace rarez::jpeg {

/// The bytes of a stream, read a block at a time, so that the whole file is never held. Past the
/// end of the stream come EOI markers without end: every reader of a cut file meets one and stops.
class Input {
public:
    /// The most bytes that `peek` can promise.
    static constexpr size_t kLookAhead = 16;

    explicit Input(IOStream& stream) : stream_(stream) {}

    uint8_t byte() {
        if (position_ == end_) prep_in_buffer(1);
        return buffer_[position_++];
    }

    uint16_t word() {
        const uint8_t high = byte();
        return uint16_t(high << 8 | byte());
    }

    void skip(size_t count);

    /// The next `count` bytes (at most `kLookAhead`), without taking them.
    const uint8_t* peek(size_t count) {
        if (end_ - position_ < count) prep_in_buffer(count);
        return &buffer_[position_];
    }

    /// Takes bytes that `peek` showed.
    void advance(size_t count) { position_ += count; }

private:
    static constexpr size_t kBlockSize = 8192;

    /// Keeps the unread bytes and reads after them, until at least `count` are held.
    void prep_in_buffer(size_t count);

    IOStream& stream_;
    std::array<uint8_t, kBlockSize + kLookAhead> buffer_;
    size_t position_ = 0;
    size_t end_ = 0;
    bool streamEnded_ = false;
    bool padWithFF_ = true;  ///< the next padding byte: FF, then D9, and so on
};

/// Reads entropy-coded data a bit at a time, most significant first. It drops the zero that
/// follows each FF data byte, and stops in front of a marker: from there on it delivers 1-bits, and
/// the marker stays in the input for whoever reads segments next.
class BitReader {
public:
    /// The most bits that one read may take.
    static constexpr int kMaxBits = 16;

    explicit BitReader(Input& input) : input_(input) {}

    /// Forgets the bits that were read ahead, as at the start of a scan or a restart interval.
    void reset() {
        bits_ = 0;
        count_ = 0;
        atMarker_ = false;
    }

    /// Makes sure that at least `count` bits (at most 32) can be peeked.
    void ensure(int count) {
        if (count_ < count) fill();
    }

    /// The next `count` bits (1 to 32), after `ensure`.
    uint32_t peek(int count) const { return uint32_t(bits_ >> (64 - count)); }

    void consume(int count) {
        bits_ <<= count;
        count_ -= count;
    }

    /// The next `count` bits, 0 to 16.
    uint32_t get_bits_no_markers(int count) {
        if (count == 0) return 0;
        ensure(count);
        const uint32_t value = peek(count);
        consume(count);
        return value;
    }

    bool bit() { return get_bits_no_markers(1) != 0; }

private:
    /// Tops the buffer up to at least 57 bits.
    void fill();
    /// The next byte of the data: FF 00 stands for FF, and from a marker on come FF bytes without
    /// end, the marker left unread.
    uint8_t get_octet();

    Input& input_;
    uint64_t bits_ = 0;  ///< the next bits, from the most significant down
    int count_ = 0;
    bool atMarker_ = false;
};

}  // namespace rarez::jpeg
