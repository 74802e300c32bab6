#pragma once

#include <cstddef>
#include <cstdint>

namespace rarez::sqz {

/// The geometry of one level of the transform: rows `rowStep` apart in the plane.
struct WaveletRegion {
    int16_t* origin;
    size_t width;
    size_t height;
    size_t rowStep;  ///< coefficients from one row of the region to the next
};

/// Undoes one level of the reversible 5/3 lifting in place: first down the columns, whose even
/// rows hold the low band, then along the rows, whose first ceil(width / 2) values hold it.
/// `scratch` holds `region.width` values. Arithmetic wraps at 16 bits.
void SQZ_idwt_region(const WaveletRegion& region, int16_t* scratch);

/// Undoes all `levels` of one plane, from the coarsest. False when memory runs out.
bool SQZ_idwt(int16_t* plane, size_t width, size_t height, size_t levels);

/// The region of level `level` (1 the finest) of a width x height plane.
WaveletRegion waveletRegion(int16_t* plane, size_t width, size_t height, size_t level);

}  // namespace rarez::sqz
