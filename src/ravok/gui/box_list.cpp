#include "ravok/gui/box_list.h"

#include <algorithm>
#include <optional>

namespace ravok {
namespace {

constexpr size_t kUsualBoxCount = 4 * DirtyRectList::kCapacity;

/// A cut replaces one box by up to four and the new box follows, with one place left for the next.
constexpr size_t kRoomForOneCut = 5;

void appendPartsOutside(Box box, Box other, Vec<Box>& out) {
    for (const Box& part : partsAround(box, box.intersection(other))) {
        if (!part.empty()) out.pushBack(part);
    }
}

/// The first box after `index` that reaches out of `boxes[index]` while overlapping it. Those
/// before it that lie wholly inside are removed on the way.
std::optional<Box> findLaterOverlap(Vec<Box>& boxes, size_t index) {
    const Box box = boxes[index];
    for (size_t later = index + 1; later < boxes.size();) {
        if (!box.intersects(boxes[later])) {
            ++later;
        } else if (box.contains(boxes[later])) {
            boxes.removeUnordered(later);
        } else {
            return boxes[later];
        }
    }
    return std::nullopt;
}

}  // namespace

Vec<Box> makeBoxList() {
    Vec<Box> list;
    list.reserve(kUsualBoxCount);
    return list;
}

Box boundingBox(std::span<const Box> boxes) {
    Box bounds;
    for (const Box& box : boxes) bounds = bounds.expand(box);
    return bounds;
}

void mergeIntoBoundingBox(Vec<Box>& boxes) {
    const Box merged = boundingBox(boxes.span());
    boxes.clear();
    boxes.pushBack(merged);
}

void removeOverlappingAreas(Vec<Box>& boxes, Vec<Box>& out) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].empty()) continue;
        if (const std::optional<Box> other = findLaterOverlap(boxes, i)) {
            appendPartsOutside(boxes[i], *other, boxes);
        } else {
            out.pushBack(boxes[i]);
        }
    }
}

void tileAreas(std::span<const Box> areas, int tileWidth, int tileHeight, Vec<Box>& out) {
    for (const Box& area : areas) {
        for (int y = area.minY; y < area.maxY; y += tileHeight) {
            for (int x = area.minX; x < area.maxX; x += tileWidth) {
                out.pushBack(Box::rectangle(x, y, tileWidth, tileHeight).intersection(area));
            }
        }
    }
}

void DirtyRectList::addRect(const Box& box) {
    if (box.empty()) return;
    const ScopedLock lock(mutex_);
    for (size_t i = 0; i < boxes_.size();) {
        const Box older = boxes_[i];
        if (older.contains(box)) return;
        if (boxes_.size() + kRoomForOneCut > kCapacity) {
            boxes_.pushBack(box);
            return mergeIntoBoundingBox(boxes_);
        }
        if (older.intersects(box)) {
            boxes_.removeUnordered(i);
            appendPartsOutside(older, box, boxes_);
        } else {
            ++i;
        }
    }
    boxes_.pushBack(box);
}

void DirtyRectList::pullAllRectangles(Vec<Box>& out) {
    const ScopedLock lock(mutex_);
    out.append(boxes_.span());
    boxes_.clear();
}

}  // namespace ravok
