#pragma once

// The filters that build a mipmap level from the previous one, which is twice its size or one pixel
// more. Each writes only `area`, given in the coordinates of `level`, and reads no border pixel.

#include "ravok/graphics/image_ref.h"

namespace ravok {

/// The rounded mean of 2 x 2 pixels.
void generateLevelBoxRGBA(ImageRef<RGBA8> level, ImageRef<const RGBA8> previous, const Box& area);
void generateLevelBoxL16(ImageRef<L16> level, ImageRef<const L16> previous, const Box& area);

/// 4 x 4 pixels, weighted (1, 3, 3, 1) along each axis. Edge pixels repeat outward.
void generateLevelCubicRGBA(ImageRef<RGBA8> level, ImageRef<const RGBA8> previous, const Box& area);
void generateLevelCubicL16(ImageRef<L16> level, ImageRef<const L16> previous, const Box& area);

/// The mean over 2 x 2 pixels of colour² x alpha, and of alpha. The colour stays squared, which
/// is close to linear light.
void generateLevelBoxAlphaCovIntoPremulRGBA(ImageRef<RGBA8> level, ImageRef<const RGBA8> previous,
                                            const Box& area);

}  // namespace ravok
