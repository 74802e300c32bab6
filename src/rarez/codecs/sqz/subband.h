#pragma once

#include <cstdint>

#include "rarez/bit_reader.h"
#include "rarez/codecs/sqz/scan.h"
#include "rarez/types.h"

namespace rarez::sqz {

/// One coefficient of a subband in the lists of the bit-plane coder.
struct ListEntry {
    uint16_t x;
    uint16_t y;
    int32_t next;  ///< index of the next entry of its list, -1 at the end
};

/// A list threaded through the entries of one subband.
struct EntryList {
    int32_t head = -1;
    int32_t tail = -1;
    uint32_t count = 0;
};

/// A rectangle of coefficients of one plane, and the state of its bit-plane decoding. While it
/// decodes, a coefficient holds its sign in bit 0 and magnitude bit m in bit m + 1.
struct SQZ_dwt_subband_t {
    int16_t* origin = nullptr;  ///< coefficient (0, 0)
    uint32_t width = 0;
    uint32_t height = 0;
    size_t stride = 0;  ///< coefficients from one row of the subband to the next
    int startCycle = 0;
    int bitPlanes = 0;     ///< N, read at set-up; -1 when the data ended before it
    int currentPlane = 0;  ///< a, counting down from N

    Buffer<ListEntry> entries;
    EntryList insignificant;
    EntryList refinement;  ///< significant before the current bit plane
    EntryList fresh;       ///< found significant in the current bit plane

    int16_t& coefficient(const ListEntry& entry) const {
        return origin[entry.y * stride + entry.x];
    }
};

/// Lists the subband's positions in scan order and reads its bit-plane count. 0, or -1 when
/// memory runs out.
int SQZ_decode_init_subband(SQZ_dwt_subband_t& subband, SQZ_scan_context_t& scan, ScanOrder order,
                            BitReader& bits);

/// Decodes the current bit plane. False once the data is exhausted.
bool SQZ_decode_bitplane(SQZ_dwt_subband_t& subband, BitReader& bits);

/// Places the magnitudes of coefficients whose lowest bit planes never came in the lower half
/// of the interval that those planes leave open.
void SQZ_decode_round_coefficients(std::span<SQZ_dwt_subband_t> subbands);

}  // namespace rarez::sqz
