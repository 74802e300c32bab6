#include "ravok/gui/graphics.h"

#include "ravok/core/fatal.h"
#include "ravok/core/platform.h"
#include "ravok/gui/compositor/pbr_compositor.h"
#include "ravok/gui/window_listener.h"

namespace ravok {
namespace {

bool isAvailable(GraphicsBackend backend) {
    switch (backend) {
        case GraphicsBackend::platformDefault: return true;
        case GraphicsBackend::win32: return false;
        case GraphicsBackend::cocoa: return kPlatform == Platform::macOS;
        case GraphicsBackend::x11: return kPlatform == Platform::linuxX11;
    }
    fatal("unknown graphics backend");
}

}  // namespace

GUIGraphics::GUIGraphics(const SizeConstraints& constraints, uint32_t flags)
    : UIElement(uiContext_, flags),
      uiContext_(*this, constraints),
      dirtyAreas_(uiContext_.sizes()),
      windowListener_(mallocNew<WindowListener>(*this)) {}

GUIGraphics::~GUIGraphics() {
    // Until a widget dies, its parameter may have it mark itself dirty in the context.
    destroyChildren();
}

void GUIGraphics::buildPipeline() {
    pipeline_.emplace(uiContext_, dirtyAreas_, buildCompositor({uiContext_.globalThreadPool()}));
}

Owned<ICompositor> GUIGraphics::buildCompositor(const CompositorCreationContext& creation) {
    return mallocNew<PBRCompositor>(creation);
}

void* GUIGraphics::openUI(void* parent, void*, IClient& client, GraphicsBackend backend) {
    return openWindow(client, [&](IWindowListener& listener, GUISize size) -> Owned<IWindow> {
        if (!isAvailable(backend)) return nullptr;
        return createWindow(WindowUsage::embeddedInHost, parent, listener, size.width, size.height);
    });
}

void* GUIGraphics::openWindow(IClient& client, WindowFactory makeWindow) {
    closeUI();
    position(boundsOf(uiContext_.sizes().gui()));
    setDirtyWhole(UILayer::bothLayers);

    window_ = makeWindow(*windowListener_, getGUISize());
    if (!window_) return nullptr;
    uiContext_.attachWindow(client, *window_);
    return window_->systemHandle();
}

void GUIGraphics::closeUI() {
    uiContext_.detachWindow();
    window_.reset();

    // No release will come, and the host must still hear the end of the drag's gesture.
    uiContext_.stopDragging();
}

GUISize GUIGraphics::getMaxSmallerValidSize(GUISize size) {
    return constraints().getMaxSmallerValidSize(size);
}

GUISize GUIGraphics::getNearestValidSize(GUISize size) {
    return constraints().getNearestValidSize(size);
}

bool GUIGraphics::nativeWindowResize(GUISize size) {
    // An open window is asked even for the present size: that can be out of date while the window
    // has yet to report a size that it was given, which would otherwise win.
    return uiContext_.resizeWindow(size) || size == getGUISize();
}

void GUIGraphics::recomputeDirtyAreas() {
    dirtyAreas_.recomputeDirtyAreas(uiContext_.dirtyListRaw(), uiContext_.dirtyListPBR());
}

ImageRef<RGBA8> GUIGraphics::doResize(GUISize windowSize) {
    const EditorSizes::Change change = uiContext_.sizes().fitInto(windowSize);
    position(boundsOf(uiContext_.sizes().gui()));
    pipeline_->resize(change);

    // After the layout, so that its marks do not cost a second draw of everything.
    dirtyAreas_.addResize(change);
    recomputeDirtyAreas();
    return pipeline_->windowBuffer();
}

void GUIGraphics::doDraw(WindowPixelFormat format) {
    pipeline_->drawLayers(format);
    if (uiContext_.takeScreenshotRequest()) {
        onScreenshot(pipeline_->rawLayer(), format, pipeline_->diffuse(), pipeline_->depth(),
                     pipeline_->material());
    }
    pipeline_->resizeContent(format);
    dirtyAreas_.clear();
}

void GUIGraphics::onScreenshot(ImageRef<const RGBA8>, WindowPixelFormat, ImageRef<const RGBA8>,
                               ImageRef<const L16>, ImageRef<const RGBA8>) {}

}  // namespace ravok
