#include "rarez/codecs/png/chunk_writer.h"

#include <algorithm>

namespace rarez::png {
namespace {

constexpr auto kCrcTable = [] {
    constexpr uint32_t kPolynomial = 0xEDB88320;
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < table.size(); ++byte) {
        uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kPolynomial : 0);
        table[byte] = crc;
    }
    return table;
}();

uint32_t crc32(std::span<const uint8_t> bytes) {
    uint32_t crc = UINT32_MAX;
    for (const uint8_t byte : bytes) crc = crc >> 8 ^ kCrcTable[uint8_t(crc ^ byte)];
    return ~crc;
}

uint8_t* writeBigEndian32(uint8_t* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) *out++ = uint8_t(value >> shift);
    return out;
}

}  // namespace

uint8_t* writeChunk(uint8_t* out, uint32_t type, std::span<const uint8_t> data) {
    uint8_t* const checked = writeBigEndian32(out, uint32_t(data.size()));
    out = std::copy(data.begin(), data.end(), writeBigEndian32(checked, type));
    return writeBigEndian32(out, crc32({checked, out}));
}

std::array<uint8_t, kHeaderLength> headerBytes(const Header& header) {
    std::array<uint8_t, kHeaderLength> bytes{};
    uint8_t* out = writeBigEndian32(writeBigEndian32(bytes.data(), header.width), header.height);
    out[0] = uint8_t(header.depth);
    out[1] = uint8_t(header.colourType);
    return bytes;
}

}  // namespace rarez::png
