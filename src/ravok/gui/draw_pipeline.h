#pragma once

#include "ravok/core/memory.h"
#include "ravok/core/vec.h"
#include "ravok/graphics/image.h"
#include "ravok/graphics/mipmap.h"
#include "ravok/gui/compositor/compositor.h"
#include "ravok/gui/context.h"
#include "ravok/gui/dirty_areas.h"
#include "ravok/gui/draw_list.h"
#include "ravok/window/window.h"

namespace ravok {

/// Turns the dirty areas of an element tree into pixels, and owns every image on the way:
///
///     PBR elements -> diffuse, depth and material maps -> compositor -> composited image
///                  -> raw layer, where the raw elements draw on top -> window buffer
///
/// Each image keeps its contents from draw to draw, and a draw touches only the dirty areas. It is
/// run by the window's drawing thread, which hands elements and tiles to the context's workers.
class DrawPipeline {
public:
    DrawPipeline(UIContext& context, const DirtyAreas& areas, Owned<ICompositor> compositor);

    /// Sizes the images that `change` concerns; all of them must then be drawn anew.
    void resize(EditorSizes::Change change);

    /// Brings the raw layer up to date. Its bytes are then in the order of `format`.
    void drawLayers(WindowPixelFormat format);

    /// Copies what has changed from the raw layer into the window buffer.
    void resizeContent(WindowPixelFormat format);

    ImageRef<RGBA8> windowBuffer();
    ImageRef<const RGBA8> rawLayer() const { return rawLayerImage_.toRef(); }
    ImageRef<const RGBA8> diffuse() const { return diffuseMap_.level(0).toRef(); }
    ImageRef<const L16> depth() const { return depthMap_.level(0).toRef(); }
    ImageRef<const RGBA8> material() const { return materialMap_.level(0).toRef(); }

private:
    void recomputeDrawLists();
    void redrawElementsPBR();
    void regenerateMipmaps();
    template <class Pixel>
    void updateLevels(Mipmap<Pixel>& map, Quality fineQuality, int lastFineLevel);
    void compositeGUI(ImageRef<RGBA8> output);
    void copyCompositedToRawLayer();
    void redrawElementsRaw();
    void reorderComponents(WindowPixelFormat format);
    void copyToWindow(const Box& windowArea);

    UIContext& context_;
    const DirtyAreas& areas_;
    Owned<ICompositor> compositor_;

    DrawList rawDrawList_{flagDrawAloneRaw};
    DrawList pbrDrawList_{flagDrawAlonePBR};
    Vec<Box> compositeTiles_ = makeBoxList();
    Vec<Box> mipAreas_ = makeBoxList();

    Mipmap<RGBA8> diffuseMap_;
    Mipmap<L16> depthMap_;
    Mipmap<RGBA8> materialMap_;
    Box drawnMapArea_;  ///< Outside it, the maps still hold the zeros that they started with.

    OwnedImage<RGBA8> compositedImage_;
    OwnedImage<RGBA8> rawLayerImage_;
    OwnedImage<RGBA8> windowImage_;
};

}  // namespace ravok
