#pragma once

#include <span>

#include "ravok/core/vec.h"
#include "ravok/gui/box_list.h"
#include "ravok/gui/editor_sizes.h"

namespace ravok {

/// The areas on which each step of the next draw works. They are derived from the dirty marks and
/// gather until a draw clears them. Each list is disjoint, so no step handles a pixel twice.
///
/// The window sees to it that only one thread at a time derives them or draws from them.
class DirtyAreas {
public:
    /// Light reaches beyond the surface that it comes from, by about this many pixels.
    static constexpr int kDefaultUpdateMargin = 20;

    explicit DirtyAreas(const EditorSizes& sizes) : sizes_(sizes) {}

    void setUpdateMargin(int margin) { updateMargin_ = margin; }

    /// Notes what a resize has spoilt. It takes effect in the next `recomputeDirtyAreas`.
    void addResize(EditorSizes::Change change);

    /// Empties the two lists into the areas.
    void recomputeDirtyAreas(DirtyRectList& rawList, DirtyRectList& pbrList);

    /// What the PBR elements redraw.
    std::span<const Box> pbrAreas() const { return pbrAreas_.span(); }
    /// The PBR areas, grown by the update margin.
    std::span<const Box> areasToComposite() const { return areasToComposite_.span(); }
    /// What the raw elements redraw: all that is composited or was marked in the raw layer.
    std::span<const Box> areasToUpdate() const { return areasToUpdate_.span(); }
    /// The areas to update as far as the window shows them, in window coordinates.
    std::span<const Box> windowAreas() const { return windowAreas_.span(); }
    /// The window has a new size, and nothing in its buffer is valid.
    bool repaintWholeWindow() const { return windowResized_; }

    /// The part of the window that the next draw changes; empty when there is nothing to draw.
    Box getDirtyRectangle() const;

    void clear();

private:
    void recomputePurelyDerivedRectangles();
    void clipAndSeparate(Vec<Box>& areas, const Box& bounds);

    const EditorSizes& sizes_;
    int updateMargin_ = kDefaultUpdateMargin;
    bool windowResized_ = false;

    Vec<Box> rawAreas_ = makeBoxList();
    Vec<Box> pbrAreas_ = makeBoxList();
    Vec<Box> areasToComposite_ = makeBoxList();
    Vec<Box> areasToUpdate_ = makeBoxList();
    Vec<Box> windowAreas_ = makeBoxList();
    Vec<Box> areaScratch_ = makeBoxList();
};

}  // namespace ravok
