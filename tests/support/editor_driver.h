#pragma once

#include <optional>

#include "ravok/graphics/image.h"
#include "ravok/gui/graphics.h"

namespace support {

/// An editor with nothing in it. Place the widgets that a test adds with `position`.
class BlankEditor : public ravok::GUIGraphics {
public:
    /// Of fixed size. With `flagRaw` it paints `ground`; with `flagPBR`, a flat grey plate.
    explicit BlankEditor(ravok::GUISize size, uint32_t flags = ravok::flagRaw);
    explicit BlankEditor(const ravok::SizeConstraints& constraints,
                         uint32_t flags = ravok::flagRaw);

    void onDrawRaw(ravok::ImageRef<ravok::RGBA8> rawMap,
                   std::span<const ravok::Box> dirtyRects) override;
    void onDrawPBR(ravok::ImageRef<ravok::RGBA8> diffuseMap, ravok::ImageRef<ravok::L16> depthMap,
                   ravok::ImageRef<ravok::RGBA8> materialMap,
                   std::span<const ravok::Box> dirtyRects) override;

    ravok::RGBA8 ground{40, 80, 120, 255};
};

/// Stands in for the platform's window and for the user in front of it, all on the calling thread.
/// The editor is open for as long as the driver lives. Coordinates are window pixels.
///
///     auto editor = GUIGraphics::create<BlankEditor>(GUISize{200, 100});
///     editor->emplaceChild<UIFilmstripKnob>(gain, strip, 5).position({0, 0, 40, 40});
///     EditorDriver user(*editor, *client);
///     user.drag(20, 20, 0, -40);
///     user.frame();
///     EXPECT_EQ(user.pixel(20, 20), ...);
class EditorDriver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    EditorDriver(ravok::GUIGraphics& editor, ravok::IClient& client);
    ~EditorDriver();
    EditorDriver(const EditorDriver&) = delete;
    EditorDriver& operator=(const EditorDriver&) = delete;

    ravok::IWindowListener& listener() { return *listener_; }

    // The mouse and the keyboard. A result of true means that the event was handled.

    void moveTo(int x, int y);
    void moveBy(int dx, int dy) { moveTo(x_ + dx, y_ + dy); }
    /// These move the mouse to the point first.
    bool press(int x, int y, ravok::MouseButton button = ravok::MouseButton::left);
    bool click(int x, int y);
    /// Only the second press of a double click.
    bool pressAgain(int x, int y);
    bool wheel(int x, int y, int steps);
    /// A press, one movement and the release.
    void drag(int x, int y, int dx, int dy);
    void release(ravok::MouseButton button = ravok::MouseButton::left);
    bool type(ravok::Key key);

    // Time and the picture.

    /// An animation tick alone.
    void tick(double seconds = kFrameSeconds);
    /// Carries out a resize that was asked for and draws what is dirty. Returns the box that a
    /// window would put on screen, which is empty when nothing was dirty.
    ravok::Box draw();
    ravok::Box frame(double seconds = kFrameSeconds);
    /// Gives the window a new size, as a host does.
    void resize(ravok::GUISize size);

    /// The window buffer as the last draw left it, with its bytes in the order of `format`.
    ravok::ImageRef<const ravok::RGBA8> picture() const { return buffer_; }
    ravok::RGBA8 pixel(int x, int y) const { return buffer_(x, y); }
    /// Draws what is dirty, and returns a copy of the picture.
    ravok::OwnedImage<ravok::RGBA8> screenshot();

    /// Goes with every mouse event; set Ctrl, Shift and Alt here.
    ravok::MouseState modifiers;
    ravok::WindowPixelFormat format = ravok::WindowPixelFormat::RGBA8;
    bool windowAcceptsResize = true;

private:
    class Window;

    ravok::GUIGraphics& editor_;
    ravok::IWindowListener* listener_ = nullptr;
    ravok::ImageRef<ravok::RGBA8> buffer_;
    std::optional<ravok::GUISize> requestedSize_;
    int x_ = 0;
    int y_ = 0;
    double time_ = 0;
};

}  // namespace support
