#include "ravok/gui/dirty_areas.h"

namespace ravok {

void DirtyAreas::addResize(EditorSizes::Change change) {
    if (change.window) windowResized_ = true;

    // The whole GUI, and not only what the window shows of it: a window that is too small may
    // later grow while the GUI keeps its size.
    if (change.gui) pbrAreas_.pushBack(boundsOf(sizes_.gui()));
}

void DirtyAreas::recomputeDirtyAreas(DirtyRectList& rawList, DirtyRectList& pbrList) {
    rawList.pullAllRectangles(rawAreas_);
    pbrList.pullAllRectangles(pbrAreas_);
    recomputePurelyDerivedRectangles();
}

void DirtyAreas::recomputePurelyDerivedRectangles() {
    const Box gui = boundsOf(sizes_.gui());
    clipAndSeparate(rawAreas_, gui);
    clipAndSeparate(pbrAreas_, gui);

    areasToComposite_.clear();
    for (const Box& area : pbrAreas_) areasToComposite_.pushBack(area.grow(updateMargin_));
    clipAndSeparate(areasToComposite_, gui);

    areasToUpdate_.assign(areasToComposite_.span());
    areasToUpdate_.append(rawAreas_.span());
    clipAndSeparate(areasToUpdate_, gui);

    const Box shown = sizes_.guiRectInWindow();
    windowAreas_.clear();
    for (const Box& area : areasToUpdate_) {
        const Box inWindow = area.translate(shown.minX, shown.minY).intersection(shown);
        if (!inWindow.empty()) windowAreas_.pushBack(inWindow);
    }
}

void DirtyAreas::clipAndSeparate(Vec<Box>& areas, const Box& bounds) {
    areaScratch_.clear();
    for (const Box& area : areas) areaScratch_.pushBack(area.intersection(bounds));
    areas.clear();
    removeOverlappingAreas(areaScratch_, areas);

    // A window that is out of sight ticks but never draws, and its areas would splinter for ever.
    if (areas.size() > DirtyRectList::kCapacity) mergeIntoBoundingBox(areas);
}

Box DirtyAreas::getDirtyRectangle() const {
    return windowResized_ ? boundsOf(sizes_.window()) : boundingBox(windowAreas());
}

void DirtyAreas::clear() {
    windowResized_ = false;
    rawAreas_.clear();
    pbrAreas_.clear();
    areasToComposite_.clear();
    areasToUpdate_.clear();
    windowAreas_.clear();
}

}  // namespace ravok
