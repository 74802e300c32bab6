#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ravok/graphics/image.h"
#include "ravok/math/box.h"

struct _XDisplay;  // Xlib's macros clash with GoogleTest, so its header stays out of this one.

namespace support {

/// An X window's id, in the form in which hosts and plug-ins pass it.
using XWindow = void*;

enum class XButton { left = 1, middle, right, wheelUp, wheelDown, wheelLeft, wheelRight, back };

/// An Xvfb of the test's own on a free display, which DISPLAY names while it runs. It dies with
/// the thread that started it. Throws when it cannot be started.
class XServer {
public:
    static constexpr int kWidth = 2560;
    static constexpr int kHeight = 2200;

    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// Shuts the server down as a system does, and waits until it has gone. Every connection to it
    /// is lost then; DISPLAY still names it.
    void stop();

private:
    pid_t process_;
    bool stopped_ = false;
};

/// Stands between the test's X server and the programs that connect to it after construction, and
/// hangs up on one as the server does when it is killed: at a set moment of the server's answers,
/// so that a test can put the loss anywhere in an exchange, always at the same place. DISPLAY names
/// the relay while it lives. One connection at a time; a new one ends the one before.
class XRelay {
public:
    XRelay();
    ~XRelay();
    XRelay(const XRelay&) = delete;
    XRelay& operator=(const XRelay&) = delete;

    /// The next connection is hung up once the server has sent it `bytes`, before it sends more.
    void hangUpAfter(size_t bytes) { limit_ = bytes; }
    /// The next connection is hung up only by `hangUp`.
    void neverHangUp() { limit_ = kNever; }
    /// Hangs up the present connection, if it is still there.
    void hangUp();
    /// What the server has sent the latest connection, whether it was hung up or not.
    size_t bytesSent() const { return sent_; }

private:
    static constexpr size_t kNever = SIZE_MAX;

    void relay();
    void serve(int client);
    bool pass(int from, int to, bool fromServer, size_t limit);

    std::string serverDisplay_;
    int listener_;
    int stopper_[2];
    std::atomic<size_t> limit_ = kNever;
    std::atomic<size_t> sent_ = 0;
    std::mutex mutex_;
    int client_ = -1;  ///< Under `mutex_`.
    std::thread thread_;
};

/// The host's side of the X server: its windows, and the user's hands and eyes. For one thread.
/// Each call returns once the server has carried it out, but a window hears of it a little later,
/// so wait for the effect. An X error on this connection ends the test, as it would end a host.
class XHost {
public:
    XHost();
    ~XHost();
    XHost(const XHost&) = delete;
    XHost& operator=(const XHost&) = delete;

    /// A mapped top-level window, to be the parent of an editor.
    XWindow createWindow(const ravok::Box& onScreen);
    void destroyWindow(XWindow window);
    void placeWindow(XWindow window, const ravok::Box& inParent);
    /// Hides and shows the window, which loses its pixels.
    void coverAndUncover(XWindow window);
    /// Makes the server hang up on the program that owns `window`.
    void disconnectOwnerOf(XWindow window);

    std::vector<XWindow> childrenOf(XWindow window);
    ravok::Box placeOf(XWindow window);

    /// The pointer starts in the screen's bottom right corner. Keys go to the window under it.
    void movePointer(XWindow window, int x, int y);
    void press(XButton button = XButton::left);
    void release(XButton button = XButton::left);
    void click(XButton button = XButton::left);

    /// By X's name for the key, such as "a", "Return" or "Shift_L".
    void pressKey(const char* name);
    void releaseKey(const char* name);
    void typeKey(const char* name);

    /// What the server shows, as opaque RGBA. The window must be wholly visible.
    ravok::OwnedImage<ravok::RGBA8> screenshot(XWindow window);
    ravok::RGBA8 pixel(XWindow window, int x, int y);

    /// The pointer's picture as ARGB words; all zero when it is invisible.
    std::vector<unsigned long> cursorPicture();
    /// Gives `window` a shape of X's cursor font.
    void setCursor(XWindow window, unsigned fontShape);

    /// The other programs' connections, and the windows, cursors and so on that they hold.
    size_t otherConnectionCount();
    size_t otherResourceCount();

private:
    ravok::OwnedImage<ravok::RGBA8> readPixels(XWindow window, const ravok::Box& area);
    void fakeKey(const char* name, bool down);
    std::vector<unsigned long> otherConnections();
    void sync();

    _XDisplay* display_;
};

/// The images that the server's other programs put on windows from construction on, as each
/// window and the rectangle of it that one transfer covered. For one thread.
class XImageTransfers {
public:
    struct Transfer {
        XWindow window;
        ravok::Box area;
        bool operator==(const Transfer&) const = default;
    };

    XImageTransfers();
    ~XImageTransfers();
    XImageTransfers(const XImageTransfers&) = delete;
    XImageTransfers& operator=(const XImageTransfers&) = delete;

    /// Those that have come since the last call. The server reports each a little after it was
    /// carried out, so wait for the expected number.
    std::vector<Transfer> take();

private:
    static void record(char* self, void* data);

    _XDisplay* control_;
    _XDisplay* data_;
    unsigned long context_;
    std::vector<Transfer> transfers_;
};

}  // namespace support
