// An element's place in the tree, its layout and its drawing. Input is in element_input.cpp.

#include "ravok/gui/element.h"

#include "ravok/core/fatal.h"
#include "ravok/gui/context.h"

namespace ravok {
namespace {

constexpr size_t kUsualLocalRectCount = 32;

// What an element with `flagPBR` draws unless it knows better.
constexpr int kChequerSize = 8;
constexpr RGBA8 kLightChequer{150, 150, 150, 0};
constexpr RGBA8 kDarkChequer{100, 100, 100, 0};
constexpr RGBA8 kChequerMaterial{128, 25, 128, 255};

}  // namespace

UIElement::UIElement(UIContext& context, uint32_t flags) : context_(context), flags_(flags) {
    localRects_.reserve(kUsualLocalRectCount);
}

UIElement::~UIElement() = default;

void UIElement::adopt(Owned<UIElement> child) {
    child->parent_ = this;
    children_.pushBack(std::move(child))->recomputeVisibilityStatus(visibilityStatus_);
    zOrderedChildren_.reserve(children_.capacity());
}

void UIElement::destroyChildren() {
    children_.clear();
}

void UIElement::id(std::string_view text) {
    id_[text.copy(id_.data(), kMaxIdLength)] = '\0';
}

UIElement* UIElement::getElementById(std::string_view wanted) {
    if (id() == wanted) return this;
    for (const Owned<UIElement>& child : children_) {
        if (UIElement* found = child->getElementById(wanted)) return found;
    }
    return nullptr;
}

Box UIElement::position() const {
    return {minX_, minY_, maxX_, maxY_};
}

void UIElement::position(const Box& box) {
    if (box == position()) return;
    setDirtyWhole();
    minX_ = box.minX;
    minY_ = box.minY;
    maxX_ = box.maxX;
    maxY_ = box.maxY;
    setDirtyWhole();
    reflow();
}

void UIElement::visible(bool wish) {
    visible_ = wish;
    recomputeVisibilityStatus(!parent_ || parent_->visibilityStatus_);
}

void UIElement::recomputeVisibilityStatus(bool parentStatus) {
    const bool status = parentStatus && visible_;
    if (status == visibilityStatus_) return;
    visibilityStatus_ = status;
    setDirtyWhole();
    for (const Owned<UIElement>& child : children_) child->recomputeVisibilityStatus(status);
}

void UIElement::setDirtyWhole(UILayer layer) {
    markDirty(position(), layer);
}

void UIElement::setDirty(const Box& localBox, UILayer layer) {
    markDirty(localBox.translate(minX_, minY_), layer);
}

void UIElement::markDirty(const Box& box, UILayer layer) {
    switch (layer) {
        case UILayer::byFlags:
            if (flags_ & flagPBR) return markDirty(box, UILayer::bothLayers);
            if (flags_ & flagRaw) return markDirty(box, UILayer::rawLayer);
            return;
        case UILayer::rawLayer: return context_.dirtyListRaw().addRect(box);
        case UILayer::bothLayers: return context_.dirtyListPBR().addRect(box);
    }
    fatal("unknown UI layer");
}

void UIElement::onAnimate(double, double) {}

void UIElement::animate(double dt, double time) {
    if (flags_ & flagAnimated) onAnimate(dt, time);
    for (const Owned<UIElement>& child : children_) child->animate(dt, time);
}

void UIElement::getDrawLists(Vec<UIElement*>& rawList, Vec<UIElement*>& pbrList) {
    if (!visibilityStatus_) return;
    if (flags_ & flagRaw) rawList.pushBack(this);
    if (flags_ & flagPBR) pbrList.pushBack(this);
    for (const Owned<UIElement>& child : children_) child->getDrawLists(rawList, pbrList);
}

void UIElement::callStopDraw() {
    if (!visibilityStatus_ && std::exchange(hasDrawn_, false)) onStopDraw();
    for (const Owned<UIElement>& child : children_) child->callStopDraw();
}

void UIElement::renderRaw(ImageRef<RGBA8> rawLayer, std::span<const Box> areas) {
    const Box visibleBox = position().intersection(rawLayer.bounds());
    if (!collectLocalRects(visibleBox, areas)) return;
    onDrawRaw(rawLayer.crop(visibleBox), localRects_.span());
    hasDrawn_ = true;
}

void UIElement::renderPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                          ImageRef<RGBA8> materialMap, std::span<const Box> areas) {
    const Box visibleBox = position().intersection(diffuseMap.bounds());
    if (!collectLocalRects(visibleBox, areas)) return;
    onDrawPBR(diffuseMap.crop(visibleBox), depthMap.crop(visibleBox), materialMap.crop(visibleBox),
              localRects_.span());
    hasDrawn_ = true;
}

/// False when no area meets `visibleBox`.
bool UIElement::collectLocalRects(const Box& visibleBox, std::span<const Box> areas) {
    localRects_.clear();
    for (const Box& area : areas) {
        const Box part = area.intersection(visibleBox);
        if (!part.empty()) localRects_.pushBack(part.translate(-visibleBox.minX, -visibleBox.minY));
    }
    return !localRects_.empty();
}

void UIElement::onDrawRaw(ImageRef<RGBA8>, std::span<const Box>) {}

void UIElement::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                          ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects) {
    for (const Box& rect : dirtyRects) {
        for (int y = rect.minY; y < rect.maxY; ++y) {
            for (int x = rect.minX; x < rect.maxX; ++x) {
                diffuseMap(x, y) = (x ^ y) & kChequerSize ? kDarkChequer : kLightChequer;
            }
        }
        depthMap.crop(rect).fillAll(kDefaultDepth);
        materialMap.crop(rect).fillAll(kChequerMaterial);
    }
}

}  // namespace ravok
