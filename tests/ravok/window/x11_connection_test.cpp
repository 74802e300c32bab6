#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <thread>

#include "support/x_server.h"

// Xlib's macros clash with GoogleTest, so its header comes last.
#include "ravok/window/x11/x11_connection.h"

namespace ravok {
namespace {

/// The error of a one-byte write to a pipe that nobody reads, as a write to a server that has gone.
int writeToABrokenPipe() {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    close(ends[0]);
    const char byte = 0;
    const int error = write(ends[1], &byte, 1) < 0 ? errno : 0;
    close(ends[1]);
    return error;
}

// Xlib finds a closed socket by reading it before it writes, unless the server goes in between;
// so a lost server raises SIGPIPE too rarely for a test of the whole editor to show it. Without
// the shield, the signal's default ends the child here.
TEST(X11Connection, AWriteUnderTheXLockFailsInsteadOfRaisingSIGPIPE) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const support::XServer server;
            const X11Connection share;
            if (!share.isOpen()) std::_Exit(3);
            int error = 0;
            {
                const X11Connection::Lock lock(share);
                error = writeToABrokenPipe();
            }
            std::_Exit(error == EPIPE ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

int hostsHandler(Display* /*display*/) {
    return 0;
}

// The process's handler goes back to the host's when the last share goes, for the plug-in may be
// unloaded then; one that the host installed meanwhile stays.
TEST(X11Connection, GivesTheHostsLossHandlerBackWithTheLastShare) {
    const support::XServer server;
    const XIOErrorHandler before = XSetIOErrorHandler(hostsHandler);
    { const X11Connection share; }
    EXPECT_EQ(XSetIOErrorHandler(nullptr), hostsHandler);
    {
        const X11Connection share;
        XSetIOErrorHandler(hostsHandler);
    }
    EXPECT_EQ(XSetIOErrorHandler(before), hostsHandler);
}

// An opening that the loss cut short fails and leaves its thread as it was: a share opened
// elsewhere later meets its own loss on that thread as usual. (The relay lives in this process
// and closes its own sockets in its own time, so the descriptors are not counted here.)
TEST(X11Connection, AnOpeningCutShortLeavesItsThreadAsItWas) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const support::XServer server;
            support::XRelay relay;
            size_t answered = 0;
            {
                const X11Connection share;
                const X11Connection::Lock lock(share);
                XSync(lock.display(), False);
                answered = relay.bytesSent();
            }
            // Inside the last answer that the opening waits for, or the one before it, whether or
            // not the relay has counted the 32 bytes that answer the sync.
            relay.hangUpAfter(answered - 33);
            if (X11Connection().isOpen()) std::_Exit(3);

            relay.neverHangUp();
            std::optional<X11Connection> share;
            std::thread([&] { share.emplace(); }).join();
            if (!share->isOpen()) std::_Exit(5);
            relay.hangUp();
            {
                const X11Connection::Lock lock(*share);
                XSync(lock.display(), False);
            }
            std::_Exit(share->isLost() ? 0 : 6);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ravok
