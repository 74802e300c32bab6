#include "support/x_server.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/record.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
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

/// A listening socket on the port of a free TCP display, and that display's number.
std::pair<int, int> listenOnAFreeDisplay() {
    constexpr int kFirstPort = 6000;  // X's TCP port for display 0
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    for (int display = 100; display < 1000; ++display) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(kFirstPort + display);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(listener, 4) == 0) {
            return {listener, display};
        }
    }
    throw std::runtime_error("no free display for the relay");
}

/// A connection to the local display `name` (":N"), through its abstract socket or its file.
int connectTo(const std::string& name) {
    const std::string path = "/tmp/.X11-unix/X" + name.substr(name.find(':') + 1);
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                                   (abstract ? 1 : 0));
        const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(server, reinterpret_cast<sockaddr*>(&address), length) == 0) return server;
        close(server);
    }
    throw std::runtime_error("cannot reach the X server " + name);
}

bool writeAll(int to, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = send(to, bytes, count, MSG_NOSIGNAL);
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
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

XRelay::XRelay() : serverDisplay_(std::getenv("DISPLAY")) {
    const auto [listener, display] = listenOnAFreeDisplay();
    listener_ = listener;
    if (pipe2(stopper_, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    setenv("DISPLAY", ("127.0.0.1:" + std::to_string(display)).c_str(), 1);
    thread_ = std::thread([this] { relay(); });
}

XRelay::~XRelay() {
    const char stop = 0;
    write(stopper_[1], &stop, 1);
    thread_.join();
    close(stopper_[0]);
    close(stopper_[1]);
    close(listener_);
    setenv("DISPLAY", serverDisplay_.c_str(), 1);
}

void XRelay::hangUp() {
    const std::lock_guard lock(mutex_);
    if (client_ >= 0) shutdown(client_, SHUT_RDWR);
}

void XRelay::relay() {
    for (;;) {
        std::array<pollfd, 2> waits{{{listener_, POLLIN, 0}, {stopper_[0], POLLIN, 0}}};
        poll(waits.data(), waits.size(), -1);
        if (waits[1].revents != 0) return;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) serve(client);
    }
}

/// Until either side hangs up, the relay is hung up, stopped or has a new connection to serve.
void XRelay::serve(int client) {
    const int server = connectTo(serverDisplay_);
    const int noDelay = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    {
        const std::lock_guard lock(mutex_);
        client_ = client;
    }
    sent_ = 0;
    const size_t limit = limit_;
    for (bool open = limit > 0; open;) {
        std::array<pollfd, 4> waits{{{client, POLLIN, 0},
                                     {server, POLLIN, 0},
                                     {listener_, POLLIN, 0},
                                     {stopper_[0], POLLIN, 0}}};
        poll(waits.data(), waits.size(), -1);
        if (waits[0].revents != 0) open = pass(client, server, false, limit);
        if (open && waits[1].revents != 0) open = pass(server, client, true, limit);
        if (waits[2].revents != 0 || waits[3].revents != 0) open = false;
    }
    const std::lock_guard lock(mutex_);
    shutdown(client, SHUT_RDWR);
    close(client);
    client_ = -1;
    close(server);
}

/// Passes on what one side has sent, but no more than `limit` bytes of the server's in all. False
/// once the connection is over.
bool XRelay::pass(int from, int to, bool fromServer, size_t limit) {
    std::array<char, 4096> bytes;
    const size_t room = fromServer ? std::min(bytes.size(), limit - sent_) : bytes.size();
    const ssize_t count = read(from, bytes.data(), room);
    if (count <= 0 || !writeAll(to, bytes.data(), static_cast<size_t>(count))) return false;
    if (!fromServer) return true;
    sent_ += static_cast<size_t>(count);
    return sent_ < limit;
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
