#include "ravok/gui/draw_list.h"

#include <algorithm>

#include "ravok/core/tim_sort.h"

namespace ravok {

Vec<UIElement*>& DrawList::restart() {
    elements_.clear();
    return elements_;
}

void DrawList::arrangeFor(std::span<const Box> areas) {
    // Most elements have nothing to draw in most frames, and are not worth waking a worker for.
    const auto isClean = [areas](const UIElement* element) {
        const Box position = element->position();
        return std::none_of(areas.begin(), areas.end(),
                            [&](const Box& area) { return area.intersects(position); });
    };
    elements_.resize(std::remove_if(elements_.begin(), elements_.end(), isClean) -
                     elements_.begin());
    timSort(elements_.span(), sortScratch_, compareZOrder);
}

Box DrawList::bounds() const {
    Box bounds;
    for (const UIElement* element : elements_) bounds = bounds.expand(element->position());
    return bounds;
}

void DrawList::drawInBatches(ThreadPool& pool, FunctionRef<void(UIElement&)> render) const {
    for (std::span<UIElement* const> rest = elements_.span(); !rest.empty();) {
        const size_t size = firstBatchSize(rest);
        pool.parallelFor(static_cast<int>(size), [&](int index, int) { render(*rest[index]); });
        rest = rest.subspan(size);
    }
}

size_t DrawList::firstBatchSize(std::span<UIElement* const> elements) const {
    const auto canJoin = [this](const UIElement* candidate, std::span<UIElement* const> batch) {
        return std::none_of(batch.begin(), batch.end(), [&](const UIElement* member) {
            return ((member->flags() | candidate->flags()) & drawAloneFlag_) != 0 ||
                   member->position().intersects(candidate->position());
        });
    };
    size_t size = 1;
    while (size < elements.size() && canJoin(elements[size], elements.first(size))) ++size;
    return size;
}

}  // namespace ravok
