#pragma once

#include <vector>

#include "ravok/graphics/image.h"

namespace artwork {

/// A picture as indices into at most 256 colours.
struct IndexedPicture {
    std::vector<ravok::RGBA8> palette;
    ravok::OwnedImage<ravok::L8> indices;
};

/// Wholly opaque and wholly transparent pixels stay so.
IndexedPicture reduceColors(ravok::ImageRef<const ravok::RGBA8> picture);

}  // namespace artwork
