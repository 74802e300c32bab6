// The X server goes away under the built binary's editor: while audio plays and feeds its meters,
// while the editor opens its display, and with two copies of it loaded, after the host has unloaded
// one or after their editors took turns.
// The workstation must go on: a plug-in that let Xlib end the process would end it with it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/gui.h"
#include "host/instance.h"
#include "support/stall_alarm.h"
#include "support/wait.h"
#include "support/x_server.h"

// Xlib's macros clash with GoogleTest, so its header comes last.
#include <X11/Xlib.h>

namespace plugin {
namespace {

using namespace std::chrono_literals;

/// Enough losses for a race that ends the process in one of several to show.
constexpr int kLosses = 24;
/// Closing a lost display could wait for ever on a lock of Xlib's, in the children below.
constexpr std::chrono::seconds kStallLimit{60};
/// Between two points at which the server hangs up on an opening display, in bytes of the server's
/// answers. Odd, so that the points fall everywhere in the answers' 32-byte units.
constexpr size_t kOpeningStep = 7;
constexpr int kWidth = 759;
constexpr int kHeight = 689;

/// Loud noise, block after block, as fast as the plug-in takes it.
class AudioThread {
public:
    explicit AudioThread(host::Instance& instance)
        : thread_([this, &instance] { play(instance); }) {}
    ~AudioThread() {
        stopping_ = true;
        thread_.join();
    }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    /// Whether another block comes through within a generous time.
    bool playsOn() const {
        const long played = blocks_;
        return support::waitUntil([&] { return blocks_ > played + 2; });
    }

private:
    void play(host::Instance& instance) {
        const host::Audio loud = host::noise(256, 0.9);
        for (host::Audio block = loud; !stopping_; ++blocks_) {
            std::ranges::copy(loud, block.begin());
            instance.processBlock(block);
            std::this_thread::sleep_for(1ms);
        }
    }

    std::atomic<bool> stopping_ = false;
    std::atomic<long> blocks_ = 0;
    std::thread thread_;
};

/// A check in the child process, which cannot report through GoogleTest.
void require(bool holds, const std::string& what, int loss) {
    if (holds) return;
    std::fprintf(stderr, "after %d losses: %s\n", loss, what.c_str());
    std::_Exit(2);
}

/// Each loss leaves the host's own connection dead. A host's toolkit would end the process if it
/// were used again, so it is left as it is.
support::XWindow showOnANewServer(host::Gui& gui, support::XServer*& server, int loss) {
    server = new support::XServer;
    auto* user = new support::XHost;
    const support::XWindow parent = user->createWindow(ravok::Box{0, 0, kWidth, kHeight});
    require(gui.setParent(reinterpret_cast<uintptr_t>(parent)) && gui.show(), "no editor", loss);
    require(support::waitUntil([&] { return user->pixel(parent, 10, 10).r > 0; }),
            "the editor shows nothing", loss);
    return parent;
}

/// Every loss meets an editor that draws its meters, and a later editor opens on the new server.
void loseServersUnderTheEditor() {
    const host::Module module{RAVOK_PLUGIN_FILE};
    host::Instance instance{module};
    require(instance.activate(48000, 256), "no activation", 0);
    const AudioThread audio(instance);

    for (int loss = 0; loss < kLosses; ++loss) {
        host::Gui gui(instance);
        support::XServer* server = nullptr;
        showOnANewServer(gui, server, loss);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * (loss % 6)));
        server->stop();

        require(audio.playsOn(), "the audio stopped", loss);
        const host::Size size = gui.size();
        require(size.width == kWidth && size.height == kHeight, "another size", loss);
        // The editor's threads may still be on their way to the loss.
        require(support::waitUntil([&] {
                    return !gui.setSize({kWidth + 10, kHeight});
                }),
                "a resize on a lost server", loss);
        require(gui.hide(), "no hiding", loss);
        delete server;
    }

    host::Gui gui(instance);
    support::XServer* server = nullptr;
    showOnANewServer(gui, server, kLosses);
    require(audio.playsOn(), "the audio stopped", kLosses);
}

/// Runs `scenario` in a child process, as the host: an exit(), a crash or a stall fails the test.
void expectTheHostToLiveThrough(void (*scenario)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            support::endIfStalledAfter(kStallLimit);
            scenario();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ServerLoss, TheWorkstationOutlivesServerAfterServerUnderAPlayingEditor) {
    expectTheHostToLiveThrough(loseServersUnderTheEditor);
}

/// This host has no display of its own, so its handler must never hear of one.
int hostsLossHandler(Display* /*display*/) {
    std::fprintf(stderr, "the host's handler was told of a loss\n");
    std::_Exit(3);
}

/// Cuts every opening of the editor's display short at a point further on than the one before:
/// in the middle of the server's greeting, of each answer that the opening waits for, and after
/// the opening is over. Each editor either opens or does not; a later one does.
void loseTheServerWhileTheEditorOpens() {
    XSetIOErrorHandler(hostsLossHandler);
    const host::Module module{RAVOK_PLUGIN_FILE};
    host::Instance instance{module};
    host::Gui gui(instance);
    const support::XServer server;
    require(gui.show() && gui.hide(), "no first editor", 0);

    support::XRelay relay;
    require(gui.show(), "no editor through the relay", 0);
    const size_t opening = relay.bytesSent();
    relay.hangUp();
    require(gui.hide(), "no hiding", 0);

    int loss = 0;
    int opened = 0;
    // Past the opening, the hang-up waits for the events that the editor's window is sent later.
    for (size_t bytes = 0; bytes <= opening + 16 * kOpeningStep; bytes += kOpeningStep, ++loss) {
        relay.hangUpAfter(bytes);
        if (gui.show()) ++opened;
        relay.hangUp();
        require(gui.hide(), "no hiding", loss);
        require(XSetIOErrorHandler(hostsLossHandler) == hostsLossHandler,
                "the host's handler is not back", loss);
    }
    std::fprintf(stderr, "%d of %d editors opened\n", opened, loss);
    require(opened > 0 && opened < loss, "the losses missed the opening", loss);

    relay.neverHangUp();
    require(gui.show(), "no editor after the losses", loss);
}

TEST(ServerLoss, TheWorkstationOutlivesTheServerWhileTheEditorOpensItsDisplay) {
    expectTheHostToLiveThrough(loseTheServerWhileTheEditorOpens);
}

/// The displays that `hostsRecordingHandler` was told of.
std::vector<Display*> toldOfLoss;

int hostsRecordingHandler(Display* display) {
    toldOfLoss.push_back(display);
    return 0;
}

/// The built binary under two names, as one plug-in installed twice. The files go at once: the
/// process keeps what it has loaded.
class TwoCopies {
public:
    TwoCopies() {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("ravok-copies-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path first = folder / "first.clap";
        const std::filesystem::path second = folder / "second.clap";
        std::filesystem::copy_file(RAVOK_PLUGIN_FILE, first);
        std::filesystem::copy_file(RAVOK_PLUGIN_FILE, second);
        first_.emplace(first);
        second_.emplace(second);
        std::filesystem::remove_all(folder);
    }

    std::optional<host::Module>& first() { return first_; }
    host::Module& second() { return *second_; }

private:
    std::optional<host::Module> first_;
    std::optional<host::Module> second_;
};

/// The host's own display, which outlives the server as Xlib lets it when its exit handler returns.
/// The host hears of the loss through the handler that it installs before either copy.
Display* openTheHostsDisplay() {
    Display* own = XOpenDisplay(nullptr);
    require(own != nullptr, "no display for the host", 0);
    XSetIOErrorExitHandler(
        own, [](Display*, void*) {}, nullptr);
    XSetIOErrorHandler(hostsRecordingHandler);
    return own;
}

void unloadOneOfTwoCopiesAndLoseTheServer() {
    support::XServer server;
    Display* own = openTheHostsDisplay();

    TwoCopies copies;
    std::optional<host::Instance> firstInstance(std::in_place, *copies.first());
    std::optional<host::Gui> firstGui(std::in_place, *firstInstance);
    require(firstGui->show(), "no first editor", 0);
    host::Instance secondInstance(copies.second());
    host::Gui secondGui(secondInstance);
    require(secondGui.show(), "no second editor", 0);

    require(firstGui->hide(), "no hiding", 0);
    firstGui.reset();
    firstInstance.reset();
    copies.first().reset();

    server.stop();
    XSync(own, False);
    require(toldOfLoss == std::vector{own}, "the host was not told of its own loss alone", 1);
    require(secondGui.hide(), "no hiding", 1);
}

TEST(ServerLoss, TheWorkstationOutlivesTheServerAfterUnloadingOneOfTwoCopies) {
    expectTheHostToLiveThrough(unloadOneOfTwoCopiesAndLoseTheServer);
}

/// The first copy's handler goes in again over the second's, which passes losses on to it, and both
/// editors meet the loss: the host hears of its own display alone, once.
void takeTurnsBetweenTwoCopiesAndLoseTheServer() {
    support::XServer server;
    Display* own = openTheHostsDisplay();
    TwoCopies copies;
    host::Instance firstInstance(*copies.first());
    host::Gui firstGui(firstInstance);
    host::Instance secondInstance(copies.second());
    host::Gui secondGui(secondInstance);
    require(firstGui.show() && secondGui.show(), "no editors", 0);
    require(firstGui.hide() && firstGui.show(), "no first editor again", 0);

    server.stop();
    for (host::Gui* gui : {&firstGui, &secondGui}) {
        const host::Size size = gui->size();
        require(support::waitUntil([&] {
                    return !gui->setSize({size.width + 10, size.height});
                }),
                "a resize on a lost server", 1);
    }
    XSync(own, False);
    require(toldOfLoss == std::vector{own}, "the host was not told of its own loss alone", 1);
    require(firstGui.hide() && secondGui.hide(), "no hiding", 1);
}

TEST(ServerLoss, TheWorkstationOutlivesTheServerAfterTwoCopiesTookTurns) {
    expectTheHostToLiveThrough(takeTurnsBetweenTwoCopiesAndLoseTheServer);
}

}  // namespace
}  // namespace plugin
