#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rarez/codecs/jpeg/density.h"
#include "rarez/codecs/jpeg/frame.h"
#include "rarez/codecs/jpeg/huffman.h"
#include "rarez/codecs/jpeg/input.h"
#include "rarez/codecs/jpeg/status.h"

namespace rarez::jpeg {

namespace marker {
inline constexpr uint8_t kBaseline = 0xC0;     ///< SOF0
inline constexpr uint8_t kExtended = 0xC1;     ///< SOF1
inline constexpr uint8_t kProgressive = 0xC2;  ///< SOF2
inline constexpr uint8_t kArithmetic = 0xC9;   ///< SOF9
inline constexpr uint8_t kStartOfImage = 0xD8;
inline constexpr uint8_t kEndOfImage = 0xD9;
inline constexpr uint8_t kStartOfScan = 0xDA;
}  // namespace marker

inline constexpr int kQuantizationTables = 4;
/// DC tables 0 to 3 and AC tables 0 to 3 (which a scan names as 4 to 7), or any mix of them.
inline constexpr int kHuffmanSlots = 8;

/// What the segments between scans define.
struct Tables {
    std::array<std::array<uint16_t, 64>, kQuantizationTables> quantization{};  ///< zig-zag order
    std::array<bool, kQuantizationTables> hasQuantization{};
    std::array<huff_tables, kHuffmanSlots> huffman;
    std::array<bool, kHuffmanSlots> hasHuffman{};
    /// Whether the lengths of a defined table make a prefix code. A scan that follows a table
    /// that does not fails, and the file's tail after its last scan may hold one.
    std::array<bool, kHuffmanSlots> isPrefixCode{};
    int restartInterval = 0;  ///< in MCUs; 0 for none
    Density density;
};

/// Reads markers and the segments that follow them, byte for byte.
class MarkerReader {
public:
    MarkerReader(Input& input, Tables& tables, Status& status)
        : input_(input), tables_(tables), status_(status) {}

    /// Finds FF D8, after at most 4095 bytes of anything else.
    bool locate_soi_marker();

    /// Reads the segments that define tables and metadata, up to a marker that the caller acts on:
    /// a frame header, SOI, EOI or SOS. Nothing when a segment fails, which sets the status, or
    /// when a marker has no place here (TEM, JPG, and RSTn unless `allowRestarts`), which does not.
    std::optional<uint8_t> process_markers(bool allowRestarts);

    /// The segment after a frame marker.
    bool read_sof_marker(Frame& frame);

    /// The segment after SOS. Binds each scan component to its Huffman slots.
    bool read_sos_marker(Frame& frame, Scan& scan);

    /// Skips to the next marker, which must be RSTn with n = `number`.
    bool readRestart(int number);

    bool fail(Status status) {
        status_ = status;
        return false;
    }

private:
    bool read_dqt_marker();
    bool read_dht_marker();
    bool readRestartInterval();
    bool readJfif();
    bool readExif();
    bool skipSegment();

    Input& input_;
    Tables& tables_;
    Status& status_;
};

}  // namespace rarez::jpeg
