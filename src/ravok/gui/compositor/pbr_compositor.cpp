#include "ravok/gui/compositor/pbr_compositor.h"

#include "ravok/gui/compositor/pbr_passes.h"
#include "ravok/gui/compositor/tile.h"

namespace ravok {
namespace {

template <class Pixel>
void sizeAll(Vec<OwnedImage<Pixel>>& images, int32_t width, int32_t height) {
    for (OwnedImage<Pixel>& image : images) {
        image.size(tile::wholeQuads(width), height, 0, sizeof(simd::F32x4));
    }
}

}  // namespace

PBRCompositor::PBRCompositor(const CompositorCreationContext& context)
    : MultipassCompositor(context),
      normalBuffers_(context.threadPool.numThreads()),
      accumBuffers_(context.threadPool.numThreads()),
      curvatureBuffers_(context.threadPool.numThreads()) {
    const int threadCount = context.threadPool.numThreads();
    addPass(mallocNew<PassComputeNormal>(threadCount));
    addPass(mallocNew<PassAmbientOcclusion>(threadCount));
    addPass(mallocNew<PassObliqueShadowLight>(threadCount));
    addPass(mallocNew<PassDirectionalLight>(threadCount));
    addPass(mallocNew<PassSpecularLight>(threadCount));
    addPass(mallocNew<PassSkyboxReflections>(threadCount));
    addPass(mallocNew<PassEmissiveContribution>(threadCount));
    addPass(mallocNew<PassClampAndConvertTo8bit>(threadCount));
}

void PBRCompositor::resizeBuffers(int32_t width, int32_t height, int32_t areaMaxWidth,
                                  int32_t areaMaxHeight) {
    MultipassCompositor::resizeBuffers(width, height, areaMaxWidth, areaMaxHeight);
    sizeAll(normalBuffers_, areaMaxWidth, areaMaxHeight);
    sizeAll(accumBuffers_, areaMaxWidth, areaMaxHeight);
    sizeAll(curvatureBuffers_, areaMaxWidth, areaMaxHeight);
}

void PBRCompositor::compositeOneTile(int threadIndex, const Box& area,
                                     CompositorPassBuffers buffers) {
    buffers.normalBuffers = normalBuffers_.span();
    buffers.accumBuffers = accumBuffers_.span();
    buffers.curvatureBuffers = curvatureBuffers_.span();
    const Box used{0, 0, tile::wholeQuads(area.width()), area.height()};
    accumBuffers_[threadIndex].toRef().crop(used).fillAll({});
    MultipassCompositor::compositeOneTile(threadIndex, area, buffers);
}

void PBRCompositor::light1Color(Vector3 color) {
    getPass<PassObliqueShadowLight>(kShadowPass)->color = color;
}

void PBRCompositor::light2Dir(Vector3 direction) {
    getPass<PassDirectionalLight>(kDirectionalPass)->direction = direction;
}

void PBRCompositor::light2Color(Vector3 color) {
    getPass<PassDirectionalLight>(kDirectionalPass)->color = color;
}

void PBRCompositor::light3Dir(Vector3 direction) {
    getPass<PassSpecularLight>(kSpecularPass)->direction = direction;
}

void PBRCompositor::light3Color(Vector3 color) {
    getPass<PassSpecularLight>(kSpecularPass)->color = color;
}

void PBRCompositor::skyboxAmount(float amount) {
    getPass<PassSkyboxReflections>(kSkyboxPass)->amount = amount;
}

void PBRCompositor::ambientLight(float amount) {
    getPass<PassAmbientOcclusion>(kAmbientPass)->amount = amount;
}

void PBRCompositor::tonemapThreshold(float threshold) {
    getPass<PassClampAndConvertTo8bit>(kOutputPass)->tonemapThreshold = threshold;
}

void PBRCompositor::tonemapRatio(float ratio) {
    getPass<PassClampAndConvertTo8bit>(kOutputPass)->tonemapRatio = ratio;
}

}  // namespace ravok
