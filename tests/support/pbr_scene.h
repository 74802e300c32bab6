#pragma once

#include <cstdint>
#include <vector>

#include "ravok/gui/compositor/compositor.h"

namespace support {

/// The three maps of a PBR layer, as the GUI hands them to its compositor.
struct PBRScene {
    /// All zeros.
    PBRScene(int32_t width, int32_t height);

    /// Hills with cliffs and rough patches, under random colours and materials, some of which glow.
    static PBRScene landscape(int32_t width, int32_t height, uint32_t seed);

    ravok::Box bounds() const { return diffuse.level(0).bounds(); }

    /// Brings the lower levels and the border up to date, after drawing into level 0.
    void regenerateMipmaps();

    ravok::Mipmap<ravok::RGBA8> diffuse;
    ravok::Mipmap<ravok::RGBA8> material;
    ravok::Mipmap<ravok::L16> depth;
};

std::vector<ravok::Box> tilesOf(const ravok::Box& area, int32_t width, int32_t height);

}  // namespace support
