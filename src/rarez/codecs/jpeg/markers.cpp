#include "rarez/codecs/jpeg/markers.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace rarez::jpeg {
namespace {

constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kHuffmanTables = 0xC4;     // DHT
constexpr uint8_t kExtension = 0xC8;         // JPG
constexpr uint8_t kArithmeticTables = 0xCC;  // DAC
constexpr uint8_t kFirstRestart = 0xD0;      // RST0
constexpr uint8_t kLastRestart = 0xD7;       // RST7
constexpr uint8_t kQuantization = 0xDB;      // DQT
constexpr uint8_t kRestartInterval = 0xDD;   // DRI
constexpr uint8_t kJfif = 0xE0;              // APP0
constexpr uint8_t kExif = 0xE1;              // APP1
constexpr uint8_t kTemporary = 0x01;         // TEM

constexpr size_t kMaxGarbage = 4095;
/// How far a restart marker may lie beyond the point where its interval's data ended.
constexpr int kRestartSearchBudget = 1536;

constexpr size_t kTableHeaderSize = 17;  ///< class and slot, then 16 counts
constexpr uint8_t kJfifSignature[] = {'J', 'F', 'I', 'F', 0};
constexpr uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
/// The Exif signature and the TIFF header behind it.
constexpr size_t kMinExifSize = sizeof(kExifSignature) + 8;

bool isFrameMarker(uint8_t code) {
    return code >= marker::kBaseline && code <= 0xCF && code != kHuffmanTables &&
           code != kExtension && code != kArithmeticTables;
}

}  // namespace

bool MarkerReader::locate_soi_marker() {
    uint8_t previous = input_.byte();
    uint8_t current = input_.byte();
    if (previous == kMarkerStart && current == marker::kStartOfImage) return true;
    for (size_t i = 0; i < kMaxGarbage; ++i) {
        previous = std::exchange(current, input_.byte());
        if (previous != kMarkerStart) continue;
        // After garbage, only a marker right behind it makes FF D8 believable.
        if (current == marker::kStartOfImage) {
            return input_.peek(1)[0] == kMarkerStart || fail(Status::noStartOfImage);
        }
        if (current == marker::kEndOfImage) break;
    }
    return fail(Status::noStartOfImage);
}

std::optional<uint8_t> MarkerReader::process_markers(bool allowRestarts) {
    for (;;) {
        uint8_t code = 0;
        while (input_.byte() != kMarkerStart) {
        }
        do code = input_.byte();
        while (code == kMarkerStart);

        bool read = true;
        if (code == 0) continue;  // a stuffed data byte
        if (isFrameMarker(code) || code == marker::kStartOfImage || code == marker::kEndOfImage ||
            code == marker::kStartOfScan) {
            return code;
        }
        if (code >= kFirstRestart && code <= kLastRestart) {
            if (allowRestarts) continue;
            return std::nullopt;
        }
        switch (code) {
            case kHuffmanTables: read = read_dht_marker(); break;
            case kQuantization: read = read_dqt_marker(); break;
            case kRestartInterval: read = readRestartInterval(); break;
            case kArithmeticTables: read = fail(Status::arithmeticCoding); break;
            case kTemporary:
            case kExtension: return std::nullopt;
            case kJfif: read = readJfif(); break;
            case kExif: read = readExif(); break;
            default: read = skipSegment(); break;
        }
        if (!read) return std::nullopt;
    }
}

bool MarkerReader::read_dqt_marker() {
    const int length = input_.word();
    if (length < 2) return fail(Status::badQuantizationLength);
    int left = length - 2;
    while (left > 0) {
        const uint8_t header = input_.byte();
        const int index = header & 0xF;
        const bool isWide = header >> 4 != 0;
        if (index >= kQuantizationTables) return fail(Status::badQuantizationTable);
        for (uint16_t& value : tables_.quantization[index]) {
            value = isWide ? input_.word() : input_.byte();
        }
        tables_.hasQuantization[index] = true;
        const int size = 1 + 64 * (isWide ? 2 : 1);
        if (size > left) return fail(Status::quantizationTableTooLong);
        left -= size;
    }
    return true;
}

bool MarkerReader::read_dht_marker() {
    constexpr int kMaxSymbols = 256;
    const int length = input_.word();
    if (length < 2) return fail(Status::badHuffmanLength);
    int left = length - 2;
    while (left > 0) {
        HuffmanDefinition definition;
        const uint8_t header = input_.byte();
        int total = 0;
        for (uint8_t& count : definition.counts) total += count = input_.byte();
        if (total >= kMaxSymbols) return fail(Status::badHuffmanCounts);
        for (int i = 0; i < total; ++i) definition.symbols[i] = input_.byte();
        const int size = int(kTableHeaderSize) + total;
        if (size > left) return fail(Status::badHuffmanLength);
        const int slot = (header & 0xF) + 4 * (header >> 4 & 1);
        if (slot >= kHuffmanSlots) return fail(Status::badHuffmanSlot);
        tables_.isPrefixCode[slot] = tables_.huffman[slot].make_huff_table(definition);
        tables_.hasHuffman[slot] = true;
        left -= size;
    }
    return true;
}

bool MarkerReader::readRestartInterval() {
    if (input_.word() != 4) return fail(Status::badRestartIntervalLength);
    tables_.restartInterval = input_.word();
    return true;
}

bool MarkerReader::readJfif() {
    constexpr int kDensitySize = 7;  ///< version, units, horizontal and vertical density
    const int length = input_.word();
    if (length <= 6) return fail(Status::badSegmentLength);
    std::array<uint8_t, sizeof(kJfifSignature)> signature{};
    for (uint8_t& byte : signature) byte = input_.byte();
    int left = length - 2 - int(signature.size());
    if (std::memcmp(signature.data(), kJfifSignature, signature.size()) == 0 &&
        left >= kDensitySize) {
        input_.word();  // version
        const int units = input_.byte();
        const int horizontal = input_.word();
        const int vertical = input_.word();
        readJfifDensity(units, horizontal, vertical, tables_.density);
        left -= kDensitySize;
    }
    input_.skip(size_t(left));
    return true;
}

bool MarkerReader::readExif() {
    const int length = input_.word();
    if (length <= 1) return fail(Status::badSegmentLength);
    Buffer<uint8_t> payload = Buffer<uint8_t>::allocate(size_t(length - 2));
    if (!payload) return fail(Status::outOfMemory);
    for (uint8_t& byte : payload.span()) byte = input_.byte();
    if (payload.size() < kMinExifSize ||
        std::memcmp(payload.data(), kExifSignature, sizeof(kExifSignature)) != 0) {
        return true;
    }
    return readExifDensity(payload.span().subspan(sizeof(kExifSignature)), tables_.density) ||
           fail(Status::corruptData);
}

bool MarkerReader::skipSegment() {
    const int length = input_.word();
    if (length < 2) return fail(Status::badSegmentLength);
    input_.skip(size_t(length - 2));
    return true;
}

bool MarkerReader::read_sof_marker(Frame& frame) {
    constexpr int kPrecision = 8;
    const int length = input_.word();
    if (input_.byte() != kPrecision) return fail(Status::badPrecision);
    frame.height = input_.word();
    if (frame.height < 1 || frame.height > kMaxSide) return fail(Status::badHeight);
    frame.width = input_.word();
    if (frame.width < 1 || frame.width > kMaxSide) return fail(Status::badWidth);
    frame.componentCount = input_.byte();
    if (frame.componentCount > kMaxComponents) return fail(Status::tooManyComponents);
    if (length != 8 + 3 * frame.componentCount) return fail(Status::badFrameLength);
    for (int c = 0; c < frame.componentCount; ++c) {
        Component& component = frame.components[c];
        component.id = input_.byte();
        const uint8_t sampling = input_.byte();
        component.horizontal = sampling >> 4;
        component.vertical = sampling & 0xF;
        component.quantizationTable = input_.byte();
        // A progressive image dequantises every component, scanned or not.
        if (component.quantizationTable >= kQuantizationTables) {
            return fail(Status::undefinedQuantizationTable);
        }
    }
    return true;
}

bool MarkerReader::read_sos_marker(Frame& frame, Scan& scan) {
    const int length = input_.word();
    scan.componentCount = input_.byte();
    if (scan.componentCount < 1 || scan.componentCount > kMaxComponents ||
        length != 6 + 2 * scan.componentCount) {
        return fail(Status::badScanLength);
    }
    for (int i = 0; i < scan.componentCount; ++i) {
        const uint8_t id = input_.byte();
        const uint8_t tables = input_.byte();
        const Component* first = frame.components.data();
        const Component* end = first + frame.componentCount;
        const Component* found =
            std::find_if(first, end, [id](const Component& c) { return c.id == id; });
        const auto index = uint8_t(found - first);
        const uint8_t* listed = scan.components.data();
        if (found == end || std::find(listed, listed + i, index) != listed + i) {
            return fail(Status::badScanComponent);
        }
        scan.components[i] = index;
        frame.components[index].dcTable = tables >> 4;
        frame.components[index].acTable = (tables & 0xF) + 4;
    }
    scan.spectralStart = input_.byte();
    scan.spectralEnd = input_.byte();
    const uint8_t approximation = input_.byte();
    scan.approximationHigh = approximation >> 4;
    scan.approximationLow = approximation & 0xF;
    return true;
}

bool MarkerReader::readRestart(int number) {
    int budget = kRestartSearchBudget;
    uint8_t code = 0;
    do {
        if (budget-- == 0) return fail(Status::badRestartMarker);
    } while (input_.byte() != kMarkerStart);
    do {
        if (budget-- == 0) return fail(Status::badRestartMarker);
        code = input_.byte();
    } while (code == kMarkerStart);
    return code == kFirstRestart + number || fail(Status::badRestartMarker);
}

}  // namespace rarez::jpeg
