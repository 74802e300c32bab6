// The X server shuts down under the built binary's editor while audio plays and feeds its meters.
// The workstation must go on: a plug-in that let Xlib end the process would end it with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/gui.h"
#include "host/instance.h"
#include "support/wait.h"
#include "support/x_server.h"

namespace plugin {
namespace {

using namespace std::chrono_literals;

/// Enough losses for a race that ends the process in one of several to show.
constexpr int kLosses = 24;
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

TEST(ServerLoss, TheWorkstationOutlivesServerAfterServerUnderAPlayingEditor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            loseServersUnderTheEditor();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plugin
