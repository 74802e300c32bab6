#include "support/bytes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace support {

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes whole;
    for (const Bytes& part : parts) std::copy(part.begin(), part.end(), std::back_inserter(whole));
    return whole;
}

Bytes bigEndian32(uint32_t value) {
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("Cannot read " + path);
    return {std::istreambuf_iterator<char>(file), {}};
}

Bytes randomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) byte = uint8_t(random());
    return bytes;
}

Bytes compressibleBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    // Every order of magnitude up to 2^bits is as likely as any other.
    const auto spread = [&random](unsigned bits) {
        const size_t limit = size_t{1} << random() % (bits + 1);
        return random() % limit;
    };
    Bytes bytes;
    while (bytes.size() < size) {
        if (bytes.empty() || random() % 6 != 0) {
            bytes.push_back(uint8_t('a' + spread(8)));
            continue;
        }
        const size_t distance = 1 + spread(15) % bytes.size();
        for (size_t length = 3 + spread(random() % 8 == 0 ? 9 : 4); length > 0; --length) {
            bytes.push_back(bytes[bytes.size() - distance]);
        }
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace support
