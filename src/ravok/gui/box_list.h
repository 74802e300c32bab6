#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "ravok/core/mutex.h"
#include "ravok/core/vec.h"
#include "ravok/math/box.h"

namespace ravok {

/// A list with room for the boxes of any ordinary frame, so that drawing does not allocate.
Vec<Box> makeBoxList();

/// What is left of `box` around `hole`: the bands above, left, right and below, in this order.
/// Any of them may be empty. `hole` lies inside `box`.
constexpr std::array<Box, 4> partsAround(const Box& box, const Box& hole) {
    return {{{box.minX, box.minY, box.maxX, hole.minY},
             {box.minX, hole.minY, hole.minX, hole.maxY},
             {hole.maxX, hole.minY, box.maxX, hole.maxY},
             {box.minX, hole.maxY, box.maxX, box.maxY}}};
}

Box boundingBox(std::span<const Box> boxes);
void mergeIntoBoundingBox(Vec<Box>& boxes);

/// Appends to `out` disjoint boxes that cover exactly what `boxes` covers. `boxes` serves as the
/// work list: it is left rewritten, but with the same union.
void removeOverlappingAreas(Vec<Box>& boxes, Vec<Box>& out);

/// Appends to `out` the tiles of each area, row by row. The last row and column are cut to fit.
void tileAreas(std::span<const Box> areas, int tileWidth, int tileHeight, Vec<Box>& out);

/// The disjoint boxes of one layer that wait to be redrawn; for any thread.
///
/// The audio thread adds to it, also while no window empties it, so it never grows: when it is
/// full, its boxes merge into their bounding box. The lock is held for one add or one pull only.
class DirtyRectList {
public:
    static constexpr size_t kCapacity = 128;

    DirtyRectList() { boxes_.reserve(kCapacity); }

    /// The new box stays whole, and older ones are cut around it.
    void addRect(const Box& box);

    /// Moves every box to the end of `out`.
    void pullAllRectangles(Vec<Box>& out);

private:
    UncheckedMutex mutex_{CreateNow{}};
    Vec<Box> boxes_;
};

}  // namespace ravok
