#pragma once

#include <atomic>
#include <span>

#include "ravok/graphics/image.h"
#include "ravok/gui/element.h"

namespace ravok {

/// An element that keeps its picture, and draws it anew only after it was marked dirty or resized.
/// When its area is redrawn for another element's sake, the kept picture is blended in again.
class UIBufferedElement : public UIElement {
public:
    using UIElement::setDirty;
    using UIElement::UIElement;

    void setDirtyWhole(UILayer layer = UILayer::byFlags) override;
    void setDirty(const Box& localBox, UILayer layer = UILayer::byFlags) override;

protected:
    /// A private image and, for each of its pixels, the weight with which it covers the layer.
    template <class Pixel>
    struct Buffer {
        /// Contents are undefined after a change of size, which the result reports.
        bool resize(int width, int height);
        void clear(Pixel color);
        void blendInto(ImageRef<Pixel> layer, std::span<const Box> rects) const;

        OwnedImage<Pixel> image;
        OwnedImage<L8> opacity;
    };

    /// Whether a mark has come since the last call. One that comes during the drawing that follows
    /// is kept for the next frame.
    bool takeRedrawRequest() { return mustBeRedrawn_.exchange(false); }

private:
    std::atomic<bool> mustBeRedrawn_ = false;
};

class UIBufferedElementRaw : public UIBufferedElement {
public:
    using UIBufferedElement::UIBufferedElement;

    /// From now on the subclass draws over its previous picture, except after a resize.
    void doNotClearBuffers() { clearBuffersBeforeDraw_ = false; }

    void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) override;

protected:
    /// Draws the whole picture, at the element's size. It starts black and wholly transparent.
    /// Only `opacityBuffer` weights the blend; the colour's alpha does not.
    virtual void onDrawBufferedRaw(ImageRef<RGBA8> colorBuffer, ImageRef<L8> opacityBuffer) = 0;

private:
    Buffer<RGBA8> color_;
    bool clearBuffersBeforeDraw_ = true;
};

class UIBufferedElementPBR : public UIBufferedElement {
public:
    using UIBufferedElement::UIBufferedElement;

    void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> dirtyRects) override;

protected:
    /// Draws the whole picture, at the element's size. It starts as flat grey metal, and wholly
    /// transparent.
    virtual void onDrawBufferedPBR(ImageRef<RGBA8> diffuse, ImageRef<L16> depth,
                                   ImageRef<RGBA8> material, ImageRef<L8> diffuseOpacity,
                                   ImageRef<L8> depthOpacity, ImageRef<L8> materialOpacity) = 0;

private:
    Buffer<RGBA8> diffuse_;
    Buffer<L16> depth_;
    Buffer<RGBA8> material_;
};

}  // namespace ravok
