#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "ravok/client/graphics.h"
#include "ravok/core/function_ref.h"
#include "ravok/core/memory.h"
#include "ravok/gui/compositor/compositor.h"
#include "ravok/gui/context.h"
#include "ravok/gui/dirty_areas.h"
#include "ravok/gui/draw_pipeline.h"
#include "ravok/gui/element.h"
#include "ravok/gui/size_constraints.h"
#include "ravok/window/window.h"

namespace ravok {

/// An editor as a whole: the root of its element tree, and what the client shows, hides and sizes.
/// A subclass adds its widgets in its constructor, places them in `reflow`, and is made by
/// `create`.
///
/// The `IGraphics` operations belong to the host's main thread. While a window is open, the tree
/// belongs to that window's threads.
class GUIGraphics : public UIElement, public IGraphics {
public:
    /// Opens a window of the given size for the listener; null when that fails.
    using WindowFactory = FunctionRef<Owned<IWindow>(IWindowListener&, GUISize)>;

    /// The only way to make an editor. It is completed once its constructors have run, and it
    /// closes its window before its destructors do.
    template <class Editor, class... Args>
    static Owned<Editor> create(Args&&... args) {
        return mallocNew<Complete<Editor>>(std::forward<Args>(args)...);
    }

    ~GUIGraphics() override;

    void* openUI(void* parent, void* controlInfo, IClient& client, GraphicsBackend backend) final;
    /// `openUI` with any kind of window. One that is already open is closed first.
    void* openWindow(IClient& client, WindowFactory makeWindow);
    /// Returns when the window's threads have ended. A drag in progress ends too.
    void closeUI() final;

    /// The size of the window, which may be larger than that of the layout.
    GUISize getGUISize() override { return uiContext_.sizes().window(); }
    GUISize getDesiredGUISize() override { return uiContext_.sizes().desired(); }
    bool isResizeable() override { return constraints().isResizable(); }
    bool isResizeableHorizontally() override { return constraints().isResizableHorizontally(); }
    bool isResizeableVertically() override { return constraints().isResizableVertically(); }
    GUISize getMaxSmallerValidSize(GUISize size) override;
    GUISize getNearestValidSize(GUISize size) override;
    bool nativeWindowResize(GUISize size) override;
    bool isAspectRatioPreserved() override { return constraints().isAspectRatioPreserved(); }
    GUISize getPreservedAspectRatio() override { return constraints().defaultSize(); }
    bool hostKeyboardEvent(bool, int) override { return false; }

    /// How far around a PBR-dirty area the picture is lit again, in pixels. Call it while no window
    /// is open.
    void setUpdateMargin(int margin) { dirtyAreas_.setUpdateMargin(margin); }

protected:
    GUIGraphics(const SizeConstraints& constraints, uint32_t flags);

    /// Unless overridden, makes a `PBRCompositor`.
    virtual Owned<ICompositor> buildCompositor(const CompositorCreationContext& creation);

    /// Follows the first draw after `requestUIScreenshot`. `finalImage` is in the order of
    /// `format`.
    virtual void onScreenshot(ImageRef<const RGBA8> finalImage, WindowPixelFormat format,
                              ImageRef<const RGBA8> diffuse, ImageRef<const L16> depth,
                              ImageRef<const RGBA8> material);

private:
    class WindowListener;

    /// As the most derived class, it is the last to be constructed and the first to be destroyed.
    template <class Editor>
    class Complete final : public Editor {
    public:
        template <class... Args>
        explicit Complete(Args&&... args) : Editor(std::forward<Args>(args)...) {
            this->buildPipeline();
        }
        ~Complete() override { this->closeUI(); }

    private:
        void mustBeMadeByCreate() override {}
    };

    virtual void mustBeMadeByCreate() = 0;

    const SizeConstraints& constraints() { return uiContext_.sizes().constraints(); }
    void buildPipeline();
    void recomputeDirtyAreas();
    ImageRef<RGBA8> doResize(GUISize windowSize);
    void doDraw(WindowPixelFormat format);

    UIContext uiContext_;
    DirtyAreas dirtyAreas_;
    std::optional<DrawPipeline> pipeline_;
    Owned<IWindowListener> windowListener_;
    Owned<IWindow> window_;
};

}  // namespace ravok
