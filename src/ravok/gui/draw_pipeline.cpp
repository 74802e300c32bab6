#include "ravok/gui/draw_pipeline.h"

#include <algorithm>
#include <utility>

#include "ravok/gui/pixel_order.h"

namespace ravok {
namespace {

constexpr int kTileSize = 64;
constexpr int kRowAlignment = 16;
constexpr int kRawLayerTrailingPixels = 3;

/// A window system may read whole rows from a pixel in mid-row on, and so past the last one.
constexpr int kSpareWindowRows = 1;

// The levels beyond these are built with the cubic filter.
constexpr int kLastPremultipliedDiffuseLevel = 1;
constexpr int kLastBoxedDepthLevel = 2;

}  // namespace

DrawPipeline::DrawPipeline(UIContext& context, const DirtyAreas& areas,
                           Owned<ICompositor> compositor)
    : context_(context), areas_(areas), compositor_(std::move(compositor)) {}

void DrawPipeline::resize(EditorSizes::Change change) {
    if (change.gui) {
        // An empty GUI draws nothing, but its maps still need a level.
        const int width = std::max(1, context_.sizes().gui().width);
        const int height = std::max(1, context_.sizes().gui().height);
        compositor_->resizeBuffers(width, height, kTileSize, kTileSize);
        sizePBRMaps(width, height, diffuseMap_, materialMap_, depthMap_);
        drawnMapArea_ = {};
        compositedImage_.size(width, height, 0, kRowAlignment);
        rawLayerImage_.size(width, height, 0, kRowAlignment, kRawLayerTrailingPixels);
    }
    if (change.window) {
        const GUISize window = context_.sizes().window();
        windowImage_.size(window.width, window.height + kSpareWindowRows);
    }
}

ImageRef<RGBA8> DrawPipeline::windowBuffer() {
    return windowImage_.toRef().crop(boundsOf(context_.sizes().window()));
}

void DrawPipeline::drawLayers(WindowPixelFormat format) {
    recomputeDrawLists();
    context_.getRootElement().callStopDraw();
    if (!areas_.pbrAreas().empty()) {
        redrawElementsPBR();
        regenerateMipmaps();
        compositeGUI(compositedImage_.toRef());
    }
    copyCompositedToRawLayer();
    redrawElementsRaw();
    reorderComponents(format);
}

void DrawPipeline::recomputeDrawLists() {
    context_.getRootElement().getDrawLists(rawDrawList_.restart(), pbrDrawList_.restart());
    rawDrawList_.arrangeFor(areas_.areasToUpdate());
    pbrDrawList_.arrangeFor(areas_.pbrAreas());
}

void DrawPipeline::redrawElementsPBR() {
    const ImageRef<RGBA8> diffuse = diffuseMap_.level(0).toRef();
    const ImageRef<L16> depth = depthMap_.level(0).toRef();
    const ImageRef<RGBA8> material = materialMap_.level(0).toRef();

    // Where no element paints a ground, one that has moved or is translucent would leave traces.
    for (const Box& area : areas_.pbrAreas()) {
        const Box stale = area.intersection(drawnMapArea_);
        if (stale.empty()) continue;
        diffuse.crop(stale).fillAll({});
        depth.crop(stale).fillAll({});
        material.crop(stale).fillAll({});
    }
    drawnMapArea_ = drawnMapArea_.expand(pbrDrawList_.bounds());

    pbrDrawList_.drawInBatches(context_.globalThreadPool(), [&](UIElement& element) {
        element.renderPBR(diffuse, depth, material, areas_.pbrAreas());
    });
}

void DrawPipeline::regenerateMipmaps() {
    updateLevels(diffuseMap_, Quality::boxAlphaCovIntoPremul, kLastPremultipliedDiffuseLevel);
    for (const Box& area : areas_.pbrAreas()) depthMap_.level(0).replicateBordersTouching(area);
    updateLevels(depthMap_, Quality::box, kLastBoxedDepthLevel);
}

/// The areas follow the levels down, so each level is rebuilt where the one before it changed.
template <class Pixel>
void DrawPipeline::updateLevels(Mipmap<Pixel>& map, Quality fineQuality, int lastFineLevel) {
    mipAreas_.assign(areas_.pbrAreas());
    for (int level = 1; level < map.levelCount(); ++level) {
        const Quality quality = level <= lastFineLevel ? fineQuality : Quality::cubic;
        for (Box& area : mipAreas_) area = map.updateLevel(quality, area, level);
    }
}

void DrawPipeline::compositeGUI(ImageRef<RGBA8> output) {
    compositeTiles_.clear();
    tileAreas(areas_.areasToComposite(), kTileSize, kTileSize, compositeTiles_);
    compositor_->compositeTile(output, compositeTiles_.span(), diffuseMap_, materialMap_, depthMap_,
                               context_.profiler());
}

void DrawPipeline::copyCompositedToRawLayer() {
    for (const Box& area : areas_.areasToUpdate()) {
        compositedImage_.toRef().crop(area).blitTo(rawLayerImage_.toRef().crop(area));
    }
}

void DrawPipeline::redrawElementsRaw() {
    rawDrawList_.drawInBatches(context_.globalThreadPool(), [this](UIElement& element) {
        element.renderRaw(rawLayerImage_.toRef(), areas_.areasToUpdate());
    });
}

void DrawPipeline::reorderComponents(WindowPixelFormat format) {
    for (const Box& area : areas_.areasToUpdate()) {
        convertToWindowOrder(rawLayerImage_.toRef().crop(area), format);
    }
}

void DrawPipeline::resizeContent(WindowPixelFormat format) {
    if (areas_.repaintWholeWindow()) {
        const ImageRef<RGBA8> window = windowBuffer();
        const Box shown = context_.sizes().guiRectInWindow();
        for (const Box& margin : partsAround(window.bounds(), shown)) {
            window.crop(margin).fillAll(blackInWindowOrder(format));
        }
        copyToWindow(shown);
    } else {
        for (const Box& area : areas_.windowAreas()) copyToWindow(area);
    }
}

void DrawPipeline::copyToWindow(const Box& windowArea) {
    const Box shown = context_.sizes().guiRectInWindow();
    rawLayer()
        .crop(windowArea.translate(-shown.minX, -shown.minY))
        .blitTo(windowBuffer().crop(windowArea));
}

}  // namespace ravok
