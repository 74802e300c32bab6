#pragma once

#include <array>
#include <atomic>

#include "ravok/client/graphics.h"
#include "ravok/core/thread_pool.h"
#include "ravok/core/vec.h"
#include "ravok/gui/box_list.h"
#include "ravok/gui/editor_sizes.h"
#include "ravok/gui/image_resizer.h"

namespace ravok {

class IProfiler;
class IWindow;
class UIElement;

/// What a widget may ask of its editor, from the thread that handles input.
class IUIContext {
public:
    static constexpr int kUserPointerCount = 16;

    virtual ~IUIContext() = default;

    /// Both are 1: user, logical and physical pixels are all the same.
    virtual float getUIScale() const = 0;
    virtual float getUserScale() const = 0;

    virtual GUISize getDefaultUISizeInPixels() const = 0;
    virtual int getDefaultUIWidth() const = 0;
    virtual int getDefaultUIHeight() const = 0;
    /// The size in which the elements are laid out.
    virtual GUISize getUISizeInPixelsUser() const = 0;
    /// These two are the size of the window.
    virtual GUISize getUISizeInPixelsLogical() const = 0;
    virtual GUISize getUISizeInPixelsPhysical() const = 0;

    /// Asks the host and then, whatever it answered, the window. The layout follows when the
    /// window reports its new size. False when the window refuses or none is open.
    virtual bool requestUIResize(GUISize size) = 0;
    /// The next draw hands its result to `GUIGraphics::onScreenshot`. For any thread.
    virtual void requestUIScreenshot() = 0;
    virtual GUISize getUINearestValidSize(GUISize size) const = 0;
    virtual bool isUIResizable() const = 0;

    virtual const ImageResizer& globalImageResizer() const = 0;
    /// Not for use while drawing, which keeps the pool busy.
    virtual ThreadPool& globalThreadPool() = 0;
    /// Null, since nothing installs one.
    virtual IProfiler* profiler() const = 0;

    /// Free slots for the editor's own use. A slot that does not exist stays null.
    virtual void setUserPointer(int index, void* pointer) = 0;
    virtual void* getUserPointer(int index) const = 0;

    virtual UIElement& getRootElement() const = 0;
    /// "__ROOT__" names the root. Null for a null `id` and when nothing matches.
    virtual UIElement* getElementById(const char* id) const = 0;

    /// The focused element is offered every key first.
    virtual void setFocused(UIElement* element) = 0;
    virtual void looseFocus() = 0;
};

/// The state that all elements of one editor share. It outlives the window, so focus and hover
/// are as they were when the editor is shown again.
class UIContext final : public IUIContext {
public:
    /// Only stores `root`, which may still be under construction.
    UIContext(UIElement& root, const SizeConstraints& constraints);

    float getUIScale() const override { return 1; }
    float getUserScale() const override { return 1; }
    GUISize getDefaultUISizeInPixels() const override { return sizes_.constraints().defaultSize(); }
    int getDefaultUIWidth() const override { return getDefaultUISizeInPixels().width; }
    int getDefaultUIHeight() const override { return getDefaultUISizeInPixels().height; }
    GUISize getUISizeInPixelsUser() const override { return sizes_.gui(); }
    GUISize getUISizeInPixelsLogical() const override { return sizes_.window(); }
    GUISize getUISizeInPixelsPhysical() const override { return sizes_.window(); }
    bool requestUIResize(GUISize size) override;
    void requestUIScreenshot() override { screenshotRequested_ = true; }
    GUISize getUINearestValidSize(GUISize size) const override;
    bool isUIResizable() const override { return sizes_.constraints().isResizable(); }
    const ImageResizer& globalImageResizer() const override { return imageResizer_; }
    ThreadPool& globalThreadPool() override { return threadPool_; }
    IProfiler* profiler() const override { return nullptr; }
    void setUserPointer(int index, void* pointer) override;
    void* getUserPointer(int index) const override;
    UIElement& getRootElement() const override { return root_; }
    UIElement* getElementById(const char* id) const override;
    void setFocused(UIElement* element) override;
    void looseFocus() override { setFocused(nullptr); }

    // For the element tree. Each change is announced to the elements that it concerns.

    UIElement* focused() const { return focused_; }
    UIElement* dragged() const { return dragged_; }
    /// Stays the dragged element for as long as a drag lasts.
    UIElement* mouseOver() const { return mouseOver_; }
    void setMouseOver(UIElement* element);
    void beginDragging(UIElement& element);
    void stopDragging();

    DirtyRectList& dirtyListPBR() { return dirtyListPBR_; }
    DirtyRectList& dirtyListRaw() { return dirtyListRaw_; }
    Vec<UIElement*>& sortScratch() { return sortScratch_; }

    // For the GUI host.

    EditorSizes& sizes() { return sizes_; }
    bool takeScreenshotRequest() { return screenshotRequested_.exchange(false); }

    /// Says whom a resize concerns. The window's threads are already running then, and they may
    /// go on using both after `detachWindow`, until the window has joined them.
    void attachWindow(IClient& client, IWindow& window);
    void detachWindow();

    /// Resizes the window without asking the host.
    bool resizeWindow(GUISize size);

private:
    UIElement& root_;
    UIElement* focused_ = nullptr;
    UIElement* dragged_ = nullptr;
    UIElement* mouseOver_ = nullptr;

    DirtyRectList dirtyListPBR_;
    DirtyRectList dirtyListRaw_;
    Vec<UIElement*> sortScratch_;

    EditorSizes sizes_;
    std::atomic<IClient*> client_ = nullptr;
    std::atomic<IWindow*> window_ = nullptr;
    std::atomic<bool> screenshotRequested_ = false;

    ImageResizer imageResizer_;
    ThreadPool threadPool_;
    std::array<void*, kUserPointerCount> userPointers_{};
};

}  // namespace ravok
