#include "ravok/gui/context.h"

#include <string_view>
#include <utility>

#include "ravok/gui/element.h"
#include "ravok/window/window.h"

namespace ravok {
namespace {

constexpr int kThreadPerProcessor = 0;
constexpr int kMaxWorkers = 3;
constexpr std::string_view kRootId = "__ROOT__";

bool isUserPointerSlot(int index) {
    return index >= 0 && index < IUIContext::kUserPointerCount;
}

}  // namespace

UIContext::UIContext(UIElement& root, const SizeConstraints& constraints)
    : root_(root), sizes_(constraints), threadPool_(kThreadPerProcessor, kMaxWorkers) {}

bool UIContext::requestUIResize(GUISize size) {
    if (size == sizes_.window()) return true;
    if (IClient* client = client_) {
        // A host may ask for the desired size while it handles the request.
        sizes_.setDesired(size);
        client->requestResize(size.width, size.height);
        sizes_.setDesired(sizes_.window());
    }
    return resizeWindow(size);
}

bool UIContext::resizeWindow(GUISize size) {
    IWindow* window = window_;
    return window && window->requestResize(size.width, size.height, false);
}

void UIContext::attachWindow(IClient& client, IWindow& window) {
    client_ = &client;
    window_ = &window;
}

void UIContext::detachWindow() {
    client_ = nullptr;
    window_ = nullptr;
}

GUISize UIContext::getUINearestValidSize(GUISize size) const {
    return sizes_.constraints().getNearestValidSize(size);
}

void UIContext::setUserPointer(int index, void* pointer) {
    if (isUserPointerSlot(index)) userPointers_[index] = pointer;
}

void* UIContext::getUserPointer(int index) const {
    return isUserPointerSlot(index) ? userPointers_[index] : nullptr;
}

UIElement* UIContext::getElementById(const char* id) const {
    if (!id) return nullptr;
    return id == kRootId ? &root_ : root_.getElementById(id);
}

void UIContext::setFocused(UIElement* element) {
    if (element == focused_) return;
    if (UIElement* previous = std::exchange(focused_, element)) previous->onFocusExit();
    if (element) element->onFocusEnter();
}

void UIContext::setMouseOver(UIElement* element) {
    if (element == mouseOver_) return;
    if (mouseOver_) mouseOver_->onMouseExit();
    mouseOver_ = element;
    if (element) element->onMouseEnter();
}

void UIContext::beginDragging(UIElement& element) {
    stopDragging();
    setMouseOver(&element);
    dragged_ = &element;
    element.onBeginDrag();
}

void UIContext::stopDragging() {
    if (dragged_) dragged_->onStopDrag();
    dragged_ = nullptr;
}

}  // namespace ravok
