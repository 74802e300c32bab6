#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ravok/core/function_ref.h"
#include "ravok/core/thread_pool.h"
#include "ravok/core/vec.h"
#include "ravok/gui/element.h"

namespace ravok {

/// The elements that draw into one layer in one frame.
class DrawList {
public:
    /// An element with `drawAloneFlag` never draws at the same time as another.
    explicit DrawList(uint32_t drawAloneFlag) : drawAloneFlag_(drawAloneFlag) {}

    /// Empties the list and returns it, to be filled in tree order.
    Vec<UIElement*>& restart();

    /// Keeps the elements that meet `areas`, and sorts them from back to front.
    void arrangeFor(std::span<const Box> areas);

    /// The bounding box of the elements.
    Box bounds() const;

    /// Renders every element. Neighbours in the list that do not overlap form a batch, and draw at
    /// the same time; each batch ends before the next begins.
    void drawInBatches(ThreadPool& pool, FunctionRef<void(UIElement&)> render) const;

    /// How many of `elements`, which is not empty, form the first batch.
    size_t firstBatchSize(std::span<UIElement* const> elements) const;

private:
    uint32_t drawAloneFlag_;
    Vec<UIElement*> elements_;
    Vec<UIElement*> sortScratch_;
};

}  // namespace ravok
