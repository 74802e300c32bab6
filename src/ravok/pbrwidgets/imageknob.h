#pragma once

#include <cstdint>
#include <span>

#include "ravok/graphics/image.h"
#include "ravok/graphics/mipmap.h"
#include "ravok/pbrwidgets/knob.h"

namespace ravok {

/// A knob's body as square tiles side by side, in one of two layouts (n is the tile's side):
///
/// - five tiles of 8-bit straight RGBA, 5n wide and at least n high: coverage in red, diffuse
///   colour with the glow in alpha, height as grey, material, and one that is not read;
/// - three tiles of 16-bit premultiplied RGBA, 3n wide: diffuse colour, height in green and
///   material, each with its coverage in alpha.
class KnobImage {
public:
    explicit KnobImage(OwnedImage<RGBA8> fiveTiles) : fiveTiles_(std::move(fiveTiles)) {}
    explicit KnobImage(OwnedImage<RGBA16> threeTiles)
        : legacy_(false), threeTiles_(std::move(threeTiles)) {}

    /// The five-tile layout.
    bool isLegacy() const { return legacy_; }

    ImageRef<const RGBA8> fiveTiles() const { return fiveTiles_.toRef(); }
    ImageRef<const RGBA16> threeTiles() const { return threeTiles_.toRef(); }

private:
    bool legacy_ = true;
    OwnedImage<RGBA8> fiveTiles_;
    OwnedImage<RGBA16> threeTiles_;
};

/// A knob whose body is a picture, turned to the value and drawn into the three PBR maps. It
/// behaves as `UIKnob`, whose trail it keeps.
///
/// The five-tile picture is scaled to the element when its size changes; the three-tile one, at
/// `imageScale` times the element's size, when it is first drawn at a new size, and it is let go
/// when the knob is hidden.
class UIImageKnob : public UIKnob {
public:
    /// `picture` must outlive the knob.
    UIImageKnob(UIContext& context, DraggableParameter param, const KnobImage& picture);

    void reflow() override;
    void onStopDraw() override;

    bool drawDiffuse = true;
    bool drawDepth = true;
    bool drawMaterial = true;
    /// The glow of the five-tile picture: idle, under the mouse, dragged. The three-tile picture
    /// always glows as idle.
    uint8_t emissiveIdle = 0;
    uint8_t emissiveHovered = 0;
    uint8_t emissiveDragged = 0;
    /// The resolution of the scaled three-tile picture, relative to the element's.
    float imageScale = 1;
    /// Sample these maps of the three-tile picture bicubically rather than bilinearly.
    bool cubicDiffuse = false;
    bool cubicDepth = false;
    bool cubicMaterial = false;

protected:
    void drawKnob(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                  std::span<const Box> dirtyRects) override;

    /// Scales the three-tile picture unless it already has the present size.
    virtual void lazyResizeBADAMA16();

private:
    /// Turns a point of the element into one of the picture.
    struct Rotation;

    void drawFiveTiles(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                       ImageRef<RGBA8> materialMap, const Box& rect, const Rotation& turn) const;
    void drawThreeTiles(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                        ImageRef<RGBA8> materialMap, const Box& rect, const Rotation& turn) const;

    const KnobImage& picture_;

    // The three-tile picture, scaled; its size is that of one tile, or -1 before the first.
    Mipmap<RGBA16> resizedTiles_;
    int32_t resizedWidth_ = -1;
    int32_t resizedHeight_ = -1;

    // The five-tile picture at the element's size.
    Mipmap<L16> coverage_;
    Mipmap<L16> depth_;
    Mipmap<RGBA8> diffuse_;
    Mipmap<RGBA8> material_;
    OwnedImage<L16> scratchGrey_;
    OwnedImage<RGBA8> scratchColor_;
};

}  // namespace ravok
