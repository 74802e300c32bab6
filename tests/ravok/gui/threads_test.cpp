#include <chrono>
#include <thread>

#include "support/allocation_counter.h"
#include "test_elements.h"

namespace ravok {
namespace {

using GuiThreadsTest = OpenEditorTest;

TEST_F(GuiThreadsTest, MarksRaceWithLayoutAndDrawsWithoutAllocating) {
    auto& meter = editor->emplaceChild<Patch>(flagRaw | flagPBR, Box{0, 0, 20, 20}, kRed);
    auto& label = editor->emplaceChild<BufferedPatch>(Box{50, 50, 90, 90}, kRed);
    std::atomic<bool> stop = false;
    std::atomic<int> marks = 0;
    std::thread audio([&] {
        const support::AllocationCounter allocations;
        for (int i = 0; !stop; marks = ++i) {
            meter.setDirty(i % 19, i % 17, 1, 1);
            label.repaint(i % 2 == 0 ? kRed : kBlack);
            context.requestUIScreenshot();
            std::this_thread::yield();
        }
        label.repaint(kGreen);
        EXPECT_EQ(allocations.onThisThread(), 0U);
    });

    for (int i = 0; i < 40 || marks < 1000; ++i) {
        meter.position(Box::rectangle(i % 20, 0, 20 + i % 7, 20));
        meter.visible(i % 3 != 0);
        user.resize({100 + i % 2, 100});
        user.frame();
    }
    stop = true;
    audio.join();
    user.draw();
    EXPECT_EQ(user.pixel(70, 70), kGreen);
}

TEST_F(GuiThreadsTest, AMarkDoesNotWaitForADraw) {
    struct Slow : UIElement {
        using UIElement::UIElement;
        void onDrawRaw(ImageRef<RGBA8>, std::span<const Box>) override {
            std::thread([this] {
                setDirtyWhole(UILayer::rawLayer);
                setDirtyWhole(UILayer::bothLayers);
            }).join();
        }
    };
    editor->emplaceChild<Slow>(flagRaw).position({0, 0, 9, 9});
    user.draw();
    EXPECT_TRUE(user.draw().contains({0, 0, 9, 9}));
}

/// The draws here come as close behind each mark as two threads can manage.
TEST_F(GuiThreadsTest, TheDrawThatUsesUpAMarkShowsTheNewPicture) {
    auto& label = editor->emplaceChild<BufferedPatch>(Box{0, 0, 1, 1}, kBlack);
    user.draw();

    std::atomic<int> wanted = 0;
    std::atomic<bool> stop = false;
    const auto colorOf = [](int round) { return round % 2 == 0 ? kGreen : kRed; };
    std::thread audio([&] {
        for (int done = 0; !stop; std::this_thread::yield()) {
            if (wanted > done) label.repaint(colorOf(++done));
        }
    });
    // The deadline only cuts the rounds short on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (wanted < 20000 && !HasFailure() && std::chrono::steady_clock::now() < deadline) {
        ++wanted;
        while (user.draw().empty()) std::this_thread::yield();
        EXPECT_EQ(user.pixel(0, 0), colorOf(wanted));
    }
    stop = true;
    audio.join();
}

}  // namespace
}  // namespace ravok
