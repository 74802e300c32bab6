// How the mouse and the keyboard travel through the element tree.

#include <algorithm>

#include "ravok/core/fatal.h"
#include "ravok/core/tim_sort.h"
#include "ravok/gui/context.h"
#include "ravok/gui/element.h"

namespace ravok {
namespace {

/// Offers an event to one element after another, until one takes it.
template <class Elements, class Offer>
bool anyTakes(const Elements& elements, Offer offer) {
    return std::any_of(elements.begin(), elements.end(),
                       [&](const auto& element) { return offer(*element); });
}

}  // namespace

bool UIElement::isDragged() const {
    return context_.dragged() == this;
}

bool UIElement::isMouseOver() const {
    return context_.mouseOver() == this;
}

bool UIElement::isFocused() const {
    return context_.focused() == this;
}

bool UIElement::contains(int x, int y) const {
    return Box::rectangle(0, 0, width(), height()).contains(x, y);
}

Click UIElement::onMouseClick(int, int, MouseButton, bool, MouseState) {
    return Click::notTaken;
}

bool UIElement::onMouseWheel(int, int, int, int, MouseState) {
    return false;
}

void UIElement::onMouseMove(int, int, int, int, MouseState) {}

void UIElement::onMouseDrag(int, int, int, int, MouseState) {}

bool UIElement::mouseClick(int x, int y, MouseButton button, bool isDoubleClick, MouseState state) {
    const auto offer = [&](UIElement& child) {
        return child.mouseClick(x, y, button, isDoubleClick, state);
    };
    const HitOrder children = recomputeZOrderedChildren();
    if (anyTakes(children.front, offer)) return true;

    // An element that is hit shields the children behind it, even when it declines the click.
    if (isHit(x - minX_, y - minY_)) {
        return followClick(onMouseClick(x - minX_, y - minY_, button, isDoubleClick, state));
    }
    return anyTakes(children.back, offer);
}

bool UIElement::followClick(Click answer) {
    switch (answer) {
        case Click::beginDrag: context_.beginDragging(*this); [[fallthrough]];
        case Click::takenWithFocus: context_.setFocused(this); [[fallthrough]];
        case Click::takenKeepFocus: return true;
        case Click::notTaken: return false;
    }
    fatal("unknown answer to a click");
}

bool UIElement::mouseWheel(int x, int y, int wheelDeltaX, int wheelDeltaY, MouseState state) {
    const auto offer = [&](UIElement& child) {
        return child.mouseWheel(x, y, wheelDeltaX, wheelDeltaY, state);
    };
    const HitOrder children = recomputeZOrderedChildren();
    return anyTakes(children.front, offer) ||
           (isHit(x - minX_, y - minY_) &&
            onMouseWheel(x - minX_, y - minY_, wheelDeltaX, wheelDeltaY, state)) ||
           anyTakes(children.back, offer);
}

bool UIElement::mouseMove(int x, int y, int dx, int dy, MouseState state, bool alreadyFound) {
    const auto offer = [&](UIElement& child) {
        return child.mouseMove(x, y, dx, dy, state, false);
    };
    const HitOrder children = recomputeZOrderedChildren();
    const bool found = alreadyFound || anyTakes(children.front, offer);

    // Nothing is found while a drag lasts, so the move reaches the dragged element wherever it is.
    if (isDragged()) onMouseDrag(x - minX_, y - minY_, dx, dy, state);
    if (found) return true;

    if (!context_.dragged() && isHit(x - minX_, y - minY_)) {
        context_.setMouseOver(this);
        onMouseMove(x - minX_, y - minY_, dx, dy, state);
        return true;
    }
    return anyTakes(children.back, offer);
}

bool UIElement::keyDown(Key key) {
    return onKeyDown(key) ||
           anyTakes(children_, [key](UIElement& child) { return child.keyDown(key); });
}

bool UIElement::keyUp(Key key) {
    return onKeyUp(key) ||
           anyTakes(children_, [key](UIElement& child) { return child.keyUp(key); });
}

bool UIElement::isHit(int localX, int localY) const {
    return visibilityStatus_ && contains(localX, localY);
}

/// Hit order is drawing order backwards: what is drawn last is hit first.
UIElement::HitOrder UIElement::recomputeZOrderedChildren() {
    zOrderedChildren_.clear();
    for (const Owned<UIElement>& child : children_) zOrderedChildren_.pushBack(child.get());
    timSort(zOrderedChildren_.span(), context_.sortScratch(), compareZOrder);
    std::reverse(zOrderedChildren_.begin(), zOrderedChildren_.end());

    const auto isInFront = [this](const UIElement* child) { return child->zOrder_ >= zOrder_; };
    const std::span<UIElement* const> all = zOrderedChildren_.span();
    const size_t frontCount = std::count_if(all.begin(), all.end(), isInFront);
    return {all.first(frontCount), all.subspan(frontCount)};
}

}  // namespace ravok
