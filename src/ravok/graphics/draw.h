#pragma once

// Shapes drawn straight into an image, without a canvas. All clip to the image and allocate
// nothing; bad arguments only draw less. In `RGBA8`, alpha is blended like the other channels.
// Distances are measured from a pixel's top left corner, not from its centre.

#include <cstdint>

#include "ravok/graphics/image_ref.h"

namespace ravok {

/// A half-open rectangle with its corners in any order. For `RGBA8` and `L16`.
template <class Pixel>
void fillRectFloat(ImageRef<Pixel> image, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                   Pixel color, float globalAlpha = 1.0F);

/// The same with fractional corners: each pixel gets the share of it that the rectangle covers.
template <class Pixel>
void aaFillRectFloat(ImageRef<Pixel> image, float x0, float y0, float x1, float y1, Pixel color,
                     float globalAlpha = 1.0F);

/// A linear ramp that is `c0` in the first row (column) of `rect` and `c1` just past its last.
void verticalSlope(ImageRef<L16> image, const Box& rect, L16 c0, L16 c1);
void horizontalSlope(ImageRef<L16> image, const Box& rect, L16 c0, L16 c1);

/// Solid within `rMin`. Out to `rMax` it fades as 1 - t ^ exponent, where t rises from 0 to 1 with
/// the squared distance.
void aaSoftDisc(ImageRef<L16> image, float x, float y, float rMin, float rMax, L16 color,
                float globalAlpha = 1.0F, float exponent = 1.0F);

/// The part of a ring that runs clockwise from `angleStart` to `angleStop`, in radians from the
/// x axis. Its four sides fade over one pixel, inward.
void aaFillSector(ImageRef<RGBA8> image, float x, float y, float rMin, float rMax, float angleStart,
                  float angleStop, RGBA8 color);

}  // namespace ravok
