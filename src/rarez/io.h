#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rarez/types.h"

namespace rarez {

enum class SeekOrigin { start, current, end };

/// What every loader reads from and every encoder writes to.
class IOStream {
public:
    virtual ~IOStream() = default;

    /// These two answer how many bytes they moved.
    virtual size_t read(std::span<uint8_t> bytes) = 0;
    virtual size_t write(std::span<const uint8_t> bytes) = 0;

    /// Fails, and stays where it is, when the target lies before the start or after the end.
    virtual bool seek(int64_t offset, SeekOrigin origin = SeekOrigin::start) = 0;

    /// The position, or -1 when it cannot be told.
    virtual int64_t tell() const = 0;
    virtual bool eof() const = 0;
};

class MemoryStream : public IOStream {
public:
    /// An empty stream that grows as it is written to.
    MemoryStream() = default;

    /// A stream over the caller's bytes, which must outlive it. It refuses every write.
    explicit MemoryStream(std::span<const uint8_t> bytes) : ownsData_(false), bytes_(bytes) {}

    size_t read(std::span<uint8_t> bytes) override;
    size_t write(std::span<const uint8_t> bytes) override;
    bool seek(int64_t offset, SeekOrigin origin = SeekOrigin::start) override;
    int64_t tell() const override;
    bool eof() const override { return cursor_ >= bytes_.size(); }

    /// The whole content; valid until the next write.
    std::span<const uint8_t> bytes() const { return bytes_; }

private:
    bool ownsData_ = true;
    Buffer<uint8_t> storage_;
    std::span<const uint8_t> bytes_;
    size_t cursor_ = 0;
};

constexpr uint16_t readBigEndian16(const uint8_t* bytes) {
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

constexpr uint32_t readBigEndian32(const uint8_t* bytes) {
    return uint32_t{readBigEndian16(bytes)} << 16 | readBigEndian16(bytes + 2);
}

constexpr uint16_t readLittleEndian16(const uint8_t* bytes) {
    return uint16_t(bytes[1] << 8 | bytes[0]);
}

constexpr uint32_t readLittleEndian32(const uint8_t* bytes) {
    return uint32_t{readLittleEndian16(bytes + 2)} << 16 | readLittleEndian16(bytes);
}

}  // namespace rarez
