#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "ravok/core/memory.h"
#include "ravok/core/vec.h"
#include "ravok/graphics/image_ref.h"
#include "ravok/math/box.h"
#include "ravok/window/input.h"

namespace ravok {

class UIContext;

/// Which dirty list a box goes to.
enum class UILayer {
    byFlags,     ///< the PBR list with `flagPBR`, else the raw list with `flagRaw`, else none
    rawLayer,    ///< the raw list
    bothLayers,  ///< the PBR list, because what is composited again is also drawn over again
};

/// An element's answer to a click.
enum class Click { takenWithFocus, takenKeepFocus, beginDrag, notTaken };

inline constexpr uint32_t flagRaw = 1;            ///< draws with `onDrawRaw`
inline constexpr uint32_t flagPBR = 2;            ///< draws with `onDrawPBR`
inline constexpr uint32_t flagAnimated = 4;       ///< gets `onAnimate`
inline constexpr uint32_t flagDrawAloneRaw = 8;   ///< `onDrawRaw` runs beside no other element's
inline constexpr uint32_t flagDrawAlonePBR = 16;  ///< `onDrawPBR` runs beside no other element's

/// A rectangle of the editor with its own drawing, input and animation; it owns its children.
///
/// It draws into the raw layer, which is shown as it is, or into the PBR maps, which are lit and
/// lie beneath the raw layer. Positions are in UI coordinates, the pixels of the root element.
/// The `on...` handlers work in local coordinates, which start at the element's top left corner.
///
/// Any thread, the audio thread included, may mark an element dirty: that never allocates and
/// never waits for a draw. All else happens on one thread at a time, except that elements which do
/// not overlap draw at the same time, on the GUI's workers.
class UIElement {
public:
    static constexpr size_t kMaxIdLength = 63;

    /// The depth that the PBR layer's ground has by convention.
    static constexpr L16 kDefaultDepth{15000};

    /// Only stores `context`, which may still be under construction.
    UIElement(UIContext& context, uint32_t flags);
    virtual ~UIElement();
    UIElement(const UIElement&) = delete;
    UIElement& operator=(const UIElement&) = delete;

    // The tree.

    UIContext& context() const { return context_; }
    uint32_t flags() const { return flags_; }
    UIElement* parent() const { return parent_; }

    template <class Element>
    Element& addChild(Owned<Element> child) {
        Element& added = *child;
        adopt(std::move(child));
        return added;
    }

    /// Adds `Element(context(), args...)`.
    template <class Element, class... Args>
    Element& emplaceChild(Args&&... args) {
        return addChild(mallocNew<Element>(context_, std::forward<Args>(args)...));
    }

    std::string_view id() const { return id_.data(); }
    /// Keeps the first `kMaxIdLength` characters.
    void id(std::string_view text);
    /// The first match in this subtree, parents before their children.
    UIElement* getElementById(std::string_view wanted);

    // Layout.

    Box position() const;
    /// A different box marks the old and the new area dirty, and calls `reflow`.
    void position(const Box& box);
    int width() const { return position().width(); }
    int height() const { return position().height(); }

    /// The element's own wish to be shown.
    bool visible() const { return visible_; }
    void visible(bool wish);
    /// True when the element and all its ancestors are `visible`. A hidden element is neither
    /// drawn nor hit, but still gets keys and animation ticks.
    bool visibilityStatus() const { return visibilityStatus_; }

    /// Higher is in front; among equals, the one that was added later is.
    int zOrder() const { return zOrder_; }
    void zOrder(int order) { zOrder_ = order; }

    /// Lays out the content after the position has changed.
    virtual void reflow() {}

    // Asking for a redraw.

    virtual void setDirtyWhole(UILayer layer = UILayer::byFlags);
    /// `localBox` must lie inside the element.
    virtual void setDirty(const Box& localBox, UILayer layer = UILayer::byFlags);
    void setDirty(int x, int y, int width, int height, UILayer layer = UILayer::byFlags) {
        setDirty(Box::rectangle(x, y, width, height), layer);
    }

    // The mouse and the keyboard. A result of true means that the event was handled.

    bool isDragged() const;
    bool isMouseOver() const;
    bool isFocused() const;

    virtual MouseCursor cursorWhenDragged() const { return cursorWhenDragged_; }
    virtual void setCursorWhenDragged(MouseCursor cursor) { cursorWhenDragged_ = cursor; }
    virtual MouseCursor cursorWhenMouseOver() const { return cursorWhenMouseOver_; }
    virtual void setCursorWhenMouseOver(MouseCursor cursor) { cursorWhenMouseOver_ = cursor; }

    /// Whether the mouse at this local point is on the element.
    virtual bool contains(int x, int y) const;

    virtual void onMouseEnter() {}
    virtual void onMouseExit() {}
    virtual Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                               MouseState state);
    virtual bool onMouseWheel(int x, int y, int wheelDeltaX, int wheelDeltaY, MouseState state);
    /// Not called while anything is dragged.
    virtual void onMouseMove(int x, int y, int dx, int dy, MouseState state);
    virtual void onBeginDrag() {}
    /// Follows every `onBeginDrag`: at the release, or when another drag begins, the system takes
    /// the mouse away or the window closes.
    virtual void onStopDrag() {}
    virtual void onMouseDrag(int x, int y, int dx, int dy, MouseState state);
    virtual void onFocusEnter() {}
    virtual void onFocusExit() {}
    virtual bool onKeyDown(Key) { return false; }
    virtual bool onKeyUp(Key) { return false; }

    // Drawing. The images are cropped to the part of the element that lies inside the editor, and
    // only the pixels of `dirtyRects` may change. Those are disjoint, and none is empty.

    virtual void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects);
    /// Unless overridden, draws a grey chequerboard.
    virtual void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                           ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects);
    /// The element has drawn before, and is now hidden.
    virtual void onStopDraw() {}
    /// In seconds: `dt` since the previous tick, `time` since the window opened.
    virtual void onAnimate(double dt, double time);

    // What the GUI host calls on the root, in UI coordinates. The mouse travels from front to
    // back; keys and ticks go to parents first, and then to their children in order.

    bool mouseClick(int x, int y, MouseButton button, bool isDoubleClick, MouseState state);
    bool mouseWheel(int x, int y, int wheelDeltaX, int wheelDeltaY, MouseState state);
    /// True once the element under the mouse has been found.
    bool mouseMove(int x, int y, int dx, int dy, MouseState state, bool alreadyFound);
    bool keyDown(Key key);
    bool keyUp(Key key);
    virtual void animate(double dt, double time);

    // What the draw pipeline calls.

    /// Appends the visible elements of this subtree to the lists of their layers.
    void getDrawLists(Vec<UIElement*>& rawList, Vec<UIElement*>& pbrList);
    void callStopDraw();
    /// These two draw this element alone, where it meets `areas`.
    void renderRaw(ImageRef<RGBA8> rawLayer, std::span<const Box> areas);
    void renderPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> areas);

protected:
    /// In the order in which they were added.
    void destroyChildren();

private:
    /// The children in hit order: those in front of this element, and those behind it.
    struct HitOrder {
        std::span<UIElement* const> front;
        std::span<UIElement* const> back;
    };

    void adopt(Owned<UIElement> child);
    void markDirty(const Box& box, UILayer layer);
    void recomputeVisibilityStatus(bool parentStatus);
    HitOrder recomputeZOrderedChildren();
    bool isHit(int localX, int localY) const;
    bool followClick(Click answer);
    bool collectLocalRects(const Box& visibleBox, std::span<const Box> areas);

    UIContext& context_;
    const uint32_t flags_;
    UIElement* parent_ = nullptr;
    Vec<Owned<UIElement>> children_;

    /// The edges of the position. A mark from another thread may read some old and some new ones,
    /// which is harmless: the move itself marks the new area afterwards.
    std::atomic<int32_t> minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;

    int zOrder_ = 0;
    bool visible_ = true;
    bool visibilityStatus_ = true;
    bool hasDrawn_ = false;
    MouseCursor cursorWhenDragged_ = MouseCursor::standard;
    MouseCursor cursorWhenMouseOver_ = MouseCursor::standard;
    std::array<char, kMaxIdLength + 1> id_{};

    Vec<Box> localRects_;
    Vec<UIElement*> zOrderedChildren_;
};

/// For `timSort`: negative when `a` lies behind `b`.
inline int compareZOrder(const UIElement* a, const UIElement* b) {
    return (a->zOrder() > b->zOrder()) - (a->zOrder() < b->zOrder());
}

}  // namespace ravok
