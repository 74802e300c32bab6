// The coding of one subband: its coefficients in scan order, each bit plane as a sorting pass
// that finds the newly significant ones by the gaps between them, and a refinement pass that
// adds one bit to each of those found before.

#include <algorithm>

#include "rarez/codecs/sqz/subband.h"

namespace rarez::sqz {
namespace {

constexpr int kCountBits = 4;
/// Larger gaps end a sorting pass anyway; the cap keeps the count within its type.
constexpr uint64_t kMaxGap = uint64_t{1} << 40;

void append(Buffer<ListEntry>& entries, EntryList& list, int32_t index) {
    entries[index].next = -1;
    if (list.tail < 0) {
        list.head = index;
    } else {
        entries[list.tail].next = index;
    }
    list.tail = index;
    ++list.count;
}

void appendList(Buffer<ListEntry>& entries, EntryList& list, EntryList& other) {
    if (other.head < 0) return;
    if (list.tail < 0) {
        list.head = other.head;
    } else {
        entries[list.tail].next = other.head;
    }
    list.tail = other.tail;
    list.count += other.count;
    other = {};
}

/// Reads a gap n >= 1: after its leading 1, each further bit of n follows a 0 flag, and a 1 flag
/// ends it. False when the data ends after a 0 flag, which leaves the gap without meaning.
bool readGap(BitReader& bits, uint64_t& gap) {
    gap = 1;
    while (bits.has(1)) {
        if (bits.read(1) == 1) return true;
        if (!bits.has(1)) return false;
        gap = std::min(2 * gap + bits.read(1), kMaxGap);
    }
    return true;
}

/// True when the pass ended with data left.
bool SQZ_decode_sorting_pass(SQZ_dwt_subband_t& subband, BitReader& bits) {
    Buffer<ListEntry>& entries = subband.entries;
    EntryList& list = subband.insignificant;
    const auto bit = uint16_t(1U << subband.currentPlane);
    int32_t previous = -1;
    int32_t cursor = list.head;
    while (bits.has(1)) {
        const uint16_t sign = uint16_t(bits.read(1));
        uint64_t gap = 0;
        if (!readGap(bits, gap)) break;
        for (; gap > 1 && cursor >= 0; --gap) {
            previous = cursor;
            cursor = entries[cursor].next;
        }
        if (cursor < 0) break;

        int16_t& c = subband.coefficient(entries[cursor]);
        c = int16_t(uint16_t(c) | bit | sign);
        const int32_t after = entries[cursor].next;
        if (previous < 0) {
            list.head = after;
        } else {
            entries[previous].next = after;
        }
        if (list.tail == cursor) list.tail = previous;
        --list.count;
        append(entries, subband.fresh, cursor);
        cursor = after;
    }
    return bits.has(1);
}

bool SQZ_decode_refinement_pass(SQZ_dwt_subband_t& subband, BitReader& bits) {
    const auto bit = uint16_t(1U << subband.currentPlane);
    for (int32_t i = subband.refinement.head; i >= 0 && bits.has(1); i = subband.entries[i].next) {
        if (bits.read(1) == 1) {
            int16_t& c = subband.coefficient(subband.entries[i]);
            c = int16_t(uint16_t(c) | bit);
        }
    }
    return bits.has(1);
}

}  // namespace

int SQZ_decode_init_subband(SQZ_dwt_subband_t& subband, SQZ_scan_context_t& scan, ScanOrder order,
                            BitReader& bits) {
    const size_t count = size_t{subband.width} * subband.height;
    subband.entries = Buffer<ListEntry>::allocateZeroed(count);
    if (!subband.entries) return -1;
    if (count > 0) {
        if (SQZ_scan_init(scan, order, subband.width, subband.height) != 0) return -1;
        int32_t index = 0;
        do {
            subband.entries[index] = {uint16_t(scan.x), uint16_t(scan.y), -1};
            append(subband.entries, subband.insignificant, index++);
        } while (size_t(index) < count && scan.next(scan));
    }
    if (bits.has(kCountBits)) {
        subband.bitPlanes = int(bits.read(kCountBits));
    } else {
        // The few bits left cannot make a count: they are used up, so that decoding ends here
        // rather than with a subband that never finishes.
        bits.skipToEnd();
        subband.bitPlanes = -1;
    }
    subband.currentPlane = subband.bitPlanes;
    return 0;
}

bool SQZ_decode_bitplane(SQZ_dwt_subband_t& subband, BitReader& bits) {
    if (subband.currentPlane < 0) return false;
    if (subband.currentPlane == 0) return bits.has(1);
    if (subband.insignificant.count > 0 && !SQZ_decode_sorting_pass(subband, bits)) return false;
    if (!SQZ_decode_refinement_pass(subband, bits)) return false;
    appendList(subband.entries, subband.refinement, subband.fresh);
    --subband.currentPlane;
    return bits.has(1);
}

void SQZ_decode_round_coefficients(std::span<SQZ_dwt_subband_t> subbands) {
    for (SQZ_dwt_subband_t& subband : subbands) {
        const int a = subband.currentPlane;
        if (subband.bitPlanes == 0 || a <= 1) continue;
        // Bits 1 to a - 1: half of the magnitude that the missing planes could add.
        const auto half = uint16_t((0xFFFFU << a) ^ 0xFFFEU);
        for (int32_t i = subband.refinement.head; i >= 0; i = subband.entries[i].next) {
            int16_t& c = subband.coefficient(subband.entries[i]);
            c = int16_t(uint16_t(c) | half);
        }
    }
}

}  // namespace rarez::sqz
