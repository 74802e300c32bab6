#include "support/x_server.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/record.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace support {
namespace {

using ravok::Box;
using ravok::OwnedImage;
using ravok::RGBA8;

template <class T>
using XOwned = std::unique_ptr<T, decltype([](void* block) { XFree(block); })>;

Window idOf(XWindow window) {
    return reinterpret_cast<Window>(window);
}

/// Xvfb writes its display's number to `report` once it accepts connections.
pid_t startXvfb(int report) {
    const std::string descriptor = std::to_string(report);
    const std::string screen =
        std::to_string(XServer::kWidth) + "x" + std::to_string(XServer::kHeight) + "x24";
    const pid_t process = fork();
    if (process != 0) return process;

    prctl(PR_SET_PDEATHSIG, SIGTERM);
    fcntl(report, F_SETFD, 0);
    dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);  // It complains of each display in use.
    execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-noreset", "-extension", "GLX", nullptr);
    _exit(EXIT_FAILURE);
}

std::string readLine(int descriptor) {
    std::string line;
    for (char next = 0; read(descriptor, &next, 1) == 1 && next != '\n';) line += next;
    return line;
}

}  // namespace

XServer::XServer() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    process_ = startXvfb(ends[1]);
    close(ends[1]);
    const std::string number = readLine(ends[0]);
    close(ends[0]);
    if (number.empty()) throw std::runtime_error("cannot start Xvfb");
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

XServer::~XServer() {
    unsetenv("DISPLAY");
    stop();
}

void XServer::stop() {
    if (std::exchange(stopped_, true)) return;
    kill(process_, SIGTERM);
    waitpid(process_, nullptr, 0);
}

XHost::XHost() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("cannot open the display");
    XAutoRepeatOff(display_);  // On a loaded machine even a typed key could repeat.
    movePointer(reinterpret_cast<XWindow>(XDefaultRootWindow(display_)), XServer::kWidth - 1,
                XServer::kHeight - 1);
}

XHost::~XHost() {
    XCloseDisplay(display_);
}

void XHost::sync() {
    XSync(display_, False);
}

XWindow XHost::createWindow(const Box& onScreen) {
    const Window window =
        XCreateSimpleWindow(display_, XDefaultRootWindow(display_), onScreen.minX, onScreen.minY,
                            onScreen.width(), onScreen.height(), 0, 0, 0);
    XMapRaised(display_, window);
    sync();
    return reinterpret_cast<XWindow>(window);
}

void XHost::destroyWindow(XWindow window) {
    XDestroyWindow(display_, idOf(window));
    sync();
}

void XHost::placeWindow(XWindow window, const Box& inParent) {
    XMoveResizeWindow(display_, idOf(window), inParent.minX, inParent.minY, inParent.width(),
                      inParent.height());
    sync();
}

void XHost::coverAndUncover(XWindow window) {
    XUnmapWindow(display_, idOf(window));
    XMapWindow(display_, idOf(window));
    sync();
}

void XHost::disconnectOwnerOf(XWindow window) {
    XKillClient(display_, idOf(window));
    sync();
}

std::vector<XWindow> XHost::childrenOf(XWindow window) {
    Window root = None;
    Window parent = None;
    Window* ids = nullptr;
    unsigned count = 0;
    XQueryTree(display_, idOf(window), &root, &parent, &ids, &count);
    const XOwned<Window> owner(ids);
    std::vector<XWindow> children;
    for (const Window id : std::span(ids, count)) children.push_back(reinterpret_cast<XWindow>(id));
    return children;
}

Box XHost::placeOf(XWindow window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, idOf(window), &attributes);
    return Box::rectangle(attributes.x, attributes.y, attributes.width, attributes.height);
}

void XHost::movePointer(XWindow window, int x, int y) {
    int screenX = 0;
    int screenY = 0;
    Window child = None;
    XTranslateCoordinates(display_, idOf(window), XDefaultRootWindow(display_), x, y, &screenX,
                          &screenY, &child);
    XTestFakeMotionEvent(display_, XDefaultScreen(display_), screenX, screenY, CurrentTime);
    sync();
}

void XHost::press(XButton button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    sync();
}

void XHost::release(XButton button) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    sync();
}

void XHost::click(XButton button) {
    press(button);
    release(button);
}

void XHost::fakeKey(const char* name, bool down) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
    if (code == 0) throw std::runtime_error(std::string("no such key: ") + name);
    XTestFakeKeyEvent(display_, code, down, CurrentTime);
    sync();
}

void XHost::pressKey(const char* name) {
    fakeKey(name, true);
}

void XHost::releaseKey(const char* name) {
    fakeKey(name, false);
}

void XHost::typeKey(const char* name) {
    pressKey(name);
    releaseKey(name);
}

OwnedImage<RGBA8> XHost::readPixels(XWindow window, const Box& area) {
    XImage* image = XGetImage(display_, idOf(window), area.minX, area.minY, area.width(),
                              area.height(), AllPlanes, ZPixmap);
    const ravok::ImageRef<const RGBA8> bgrx{image->width, image->height, image->bytes_per_line,
                                            reinterpret_cast<const RGBA8*>(image->data)};
    OwnedImage<RGBA8> pixels(bgrx.w, bgrx.h);
    for (int y = 0; y < bgrx.h; ++y) {
        std::transform(bgrx.row(y), bgrx.row(y) + bgrx.w, pixels.scanline(y).begin(),
                       [](RGBA8 bytes) {
                           return RGBA8{bytes.b, bytes.g, bytes.r, UINT8_MAX};
                       });
    }
    XDestroyImage(image);
    return pixels;
}

OwnedImage<RGBA8> XHost::screenshot(XWindow window) {
    const Box place = placeOf(window);
    return readPixels(window, {0, 0, place.width(), place.height()});
}

RGBA8 XHost::pixel(XWindow window, int x, int y) {
    return readPixels(window, Box::rectangle(x, y, 1, 1))(0, 0);
}

std::vector<unsigned long> XHost::cursorPicture() {
    const XOwned<XFixesCursorImage> cursor(XFixesGetCursorImage(display_));
    return {cursor->pixels, cursor->pixels + cursor->width * cursor->height};
}

void XHost::setCursor(XWindow window, unsigned fontShape) {
    const Cursor cursor = XCreateFontCursor(display_, fontShape);
    XDefineCursor(display_, idOf(window), cursor);
    XFreeCursor(display_, cursor);
    sync();
}

/// Each by the first of its resource ids. The server itself has 0.
std::vector<unsigned long> XHost::otherConnections() {
    const XID ownId = XGContextFromGC(XDefaultGC(display_, 0));
    int count = 0;
    XResClient* clients = nullptr;
    XResQueryClients(display_, &count, &clients);
    const XOwned<XResClient> owner(clients);
    std::vector<unsigned long> others;
    for (const auto& [base, mask] : std::span(clients, count)) {
        if (base != 0 && base != (ownId & ~mask)) others.push_back(base);
    }
    return others;
}

size_t XHost::otherConnectionCount() {
    return otherConnections().size();
}

size_t XHost::otherResourceCount() {
    XGrabServer(display_);  // No connection may close between the two questions.
    size_t total = 0;
    for (const XID connection : otherConnections()) {
        int count = 0;
        XResType* types = nullptr;
        XResQueryClientResources(display_, connection, &count, &types);
        const XOwned<XResType> owner(types);
        for (const XResType& type : std::span(types, count)) total += type.count;
    }
    XUngrabServer(display_);
    sync();
    return total;
}

XImageTransfers::XImageTransfers() : control_(XOpenDisplay(nullptr)), data_(XOpenDisplay(nullptr)) {
    if (!control_ || !data_) throw std::runtime_error("cannot open the display");
    const XOwned<XRecordRange> range(XRecordAllocRange());
    range->core_requests.first = X_PutImage;
    range->core_requests.last = X_PutImage;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordRange* ranges = range.get();
    context_ = XRecordCreateContext(control_, 0, &clients, 1, &ranges, 1);
    XSync(control_, False);
    if (!XRecordEnableContextAsync(data_, context_, reinterpret_cast<XRecordInterceptProc>(record),
                                   reinterpret_cast<XPointer>(this))) {
        throw std::runtime_error("cannot record requests");
    }
}

XImageTransfers::~XImageTransfers() {
    XRecordDisableContext(control_, context_);
    XRecordFreeContext(control_, context_);
    XSync(control_, False);
    XCloseDisplay(data_);
    XCloseDisplay(control_);
}

void XImageTransfers::record(char* self, void* data) {
    auto* intercepted = static_cast<XRecordInterceptData*>(data);
    if (intercepted->category == XRecordFromClient) {
        // A request too long for its 16-bit length has a 32-bit one after it.
        const auto* bytes = reinterpret_cast<const unsigned char*>(intercepted->data);
        xPutImageReq request;
        std::memcpy(&request, bytes, 4);
        const size_t rest = request.length == 0 ? 8 : 4;
        std::memcpy(reinterpret_cast<unsigned char*>(&request) + 4, bytes + rest,
                    sizeof(request) - 4);
        reinterpret_cast<XImageTransfers*>(self)->transfers_.push_back(
            {reinterpret_cast<XWindow>(static_cast<Window>(request.drawable)),
             Box::rectangle(request.dstX, request.dstY, request.width, request.height)});
    }
    XRecordFreeData(intercepted);
}

std::vector<XImageTransfers::Transfer> XImageTransfers::take() {
    XPending(data_);
    XRecordProcessReplies(data_);
    return std::exchange(transfers_, {});
}

}  // namespace support
