#include "ravok/gui/buffered_element.h"

#include "ravok/gui/image_blend.h"

namespace ravok {
namespace {

constexpr L8 kTransparent{0};
constexpr RGBA8 kBlankColor{0, 0, 0, 255};
constexpr RGBA8 kBlankDiffuse{128, 128, 128, 0};
constexpr RGBA8 kBlankMaterial{128, 255, 128, 255};

}  // namespace

// The flag is set before the box is queued. The other way round, a draw in between would use up
// the box on the old picture, and no further draw would follow.

void UIBufferedElement::setDirtyWhole(UILayer layer) {
    mustBeRedrawn_ = true;
    UIElement::setDirtyWhole(layer);
}

void UIBufferedElement::setDirty(const Box& localBox, UILayer layer) {
    mustBeRedrawn_ = true;
    UIElement::setDirty(localBox, layer);
}

template <class Pixel>
bool UIBufferedElement::Buffer<Pixel>::resize(int width, int height) {
    if (image.width() == width && image.height() == height) return false;
    image.size(width, height);
    opacity.size(width, height);
    return true;
}

template <class Pixel>
void UIBufferedElement::Buffer<Pixel>::clear(Pixel color) {
    image.toRef().fillAll(color);
    opacity.toRef().fillAll(kTransparent);
}

template <class Pixel>
void UIBufferedElement::Buffer<Pixel>::blendInto(ImageRef<Pixel> layer,
                                                 std::span<const Box> rects) const {
    blendByOpacity(image.toRef(), opacity.toRef(), layer, rects);
}

void UIBufferedElementRaw::onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) {
    const bool resized = color_.resize(width(), height());
    if (takeRedrawRequest() || resized) {
        if (clearBuffersBeforeDraw_ || resized) color_.clear(kBlankColor);
        onDrawBufferedRaw(color_.image.toRef(), color_.opacity.toRef());
    }
    color_.blendInto(rawMap, dirtyRects);
}

void UIBufferedElementPBR::onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                                     ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects) {
    const bool resized = diffuse_.resize(width(), height());
    depth_.resize(width(), height());
    material_.resize(width(), height());
    if (takeRedrawRequest() || resized) {
        diffuse_.clear(kBlankDiffuse);
        depth_.clear(kDefaultDepth);
        material_.clear(kBlankMaterial);
        onDrawBufferedPBR(diffuse_.image.toRef(), depth_.image.toRef(), material_.image.toRef(),
                          diffuse_.opacity.toRef(), depth_.opacity.toRef(),
                          material_.opacity.toRef());
    }
    diffuse_.blendInto(diffuseMap, dirtyRects);
    depth_.blendInto(depthMap, dirtyRects);
    material_.blendInto(materialMap, dirtyRects);
}

}  // namespace ravok
