// The built binary's editor in a workstation's window, on an X server of the test's own, while
// audio plays through the plug-in. Set RAVOK_SCREENSHOTS to a folder to keep a picture of each size
// there, as editor-<width>x<height>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/editor_window.h"
#include "host/player.h"
#include "plugin/gui/layout.h"
#include "plugin/parameters/parameter_index.h"
#include "support/allocation_counter.h"
#include "support/images.h"
#include "support/libpng_rival.h"
#include "support/pictures.h"
#include "support/wait.h"
#include "support/x_server.h"

namespace plugin {
namespace {

using host::Edit;
using host::Size;
using ravok::Box;
using ravok::OwnedImage;
using ravok::RGBA8;

/// The six sizes, each side `round(base side x scale)`.
const std::vector<Size> kSizes = {{493, 448}, {569, 517}, {645, 586},
                                  {759, 689}, {949, 861}, {1139, 1034}};

/// What lies left of the meters: every control and its label, and nothing that the audio moves.
constexpr Box kControls{0, 0, 490, layout::kHeight};
/// The notice's part over the controls: the rest lies over a meter.
constexpr Box kNotice = layout::kNotice.intersection(kControls);

int centreX(const Box& box) {
    return (box.minX + box.maxX) / 2;
}
int centreY(const Box& box) {
    return (box.minY + box.maxY) / 2;
}

/// The pixels of `area` that are much brighter in some channel than in `unlit`: a lit LED is white,
/// yellow, orange or red, and an unlit one grey.
int litPixels(const OwnedImage<RGBA8>& picture, const OwnedImage<RGBA8>& unlit, const Box& area) {
    constexpr int kStep = 80;
    int lit = 0;
    for (int y = area.minY; y < area.maxY; ++y) {
        for (int x = area.minX; x < area.maxX; ++x) {
            const RGBA8 now = picture.toRef()(x, y);
            const RGBA8 before = unlit.toRef()(x, y);
            lit += now.r > before.r + kStep || now.g > before.g + kStep || now.b > before.b + kStep;
        }
    }
    return lit;
}

OwnedImage<RGBA8> cropOf(const OwnedImage<RGBA8>& picture, const Box& area) {
    return support::copyOf(picture.toRef().crop(area));
}

void keepIfAsked(const OwnedImage<RGBA8>& picture) {
    const char* folder = std::getenv("RAVOK_SCREENSHOTS");
    if (folder == nullptr) return;
    const auto view = picture.toRef();
    support::Bytes pixels;
    for (int y = 0; y < view.h; ++y) {
        for (const RGBA8& pixel : view.scanline(y))
            pixels.insert(pixels.end(), {pixel.r, pixel.g, pixel.b, 255});
    }
    const support::Bytes file = support::libpngEncode(support::pngContentOf(
        support::makePicture(rarez::PixelType::rgba8, view.w, view.h, pixels)));
    const std::string path = std::string(folder) + "/editor-" + std::to_string(view.w) + "x" +
                             std::to_string(view.h) + ".png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

class HostedEditor : public testing::Test {
protected:
    void open() {
        window_.emplace(instance);
        ASSERT_TRUE(waitFor([&] { return user.pixel(top(), 10, 10).r > 0; }))
            << "the editor shows nothing";
    }
    void close() { window_.reset(); }

    /// The host's top-level window, which the editor fills.
    support::XWindow top() const { return reinterpret_cast<support::XWindow>(window_->id()); }
    host::Gui& gui() { return window_->gui(); }

    /// Keeps the host's window going meanwhile.
    template <class Condition>
    bool waitFor(const Condition& condition) {
        return support::waitUntil([&] { return window_->poll() && condition(); });
    }

    /// The picture once two in a row, a few frames apart, are alike.
    OwnedImage<RGBA8> steadyPicture(const Box& area) {
        OwnedImage<RGBA8> last = cropOf(user.screenshot(top()), area);
        EXPECT_TRUE(waitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            OwnedImage<RGBA8> next = cropOf(user.screenshot(top()), area);
            const bool alike = support::differences(next.toRef(), last.toRef()).empty();
            last = std::move(next);
            return alike;
        }));
        return last;
    }

    void drag(int x, int y, int dx, int dy) {
        user.movePointer(top(), x, y);
        user.press();
        for (int step = 1; step <= 4; ++step) {
            user.movePointer(top(), x + dx * step / 4, y + dy * step / 4);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        user.release();
    }

    void clickAt(int x, int y) {
        user.movePointer(top(), x, y);
        user.click();
    }

    /// What the plug-in has reported once an end of a gesture has come.
    std::vector<Edit> editsUpToAnEnd() {
        std::vector<Edit> edits;
        EXPECT_TRUE(waitFor([&] {
            const std::vector<Edit> more = instance.takeEdits();
            edits.insert(edits.end(), more.begin(), more.end());
            return !edits.empty() && edits.back().kind == Edit::end;
        }));
        return edits;
    }

    void dismissNotice() { clickAt(centreX(layout::kNotice), centreY(layout::kNotice)); }

    Size editorSize() {
        const std::vector<support::XWindow> children = user.childrenOf(top());
        if (children.size() != 1) return {};
        const Box place = user.placeOf(children[0]);
        return {static_cast<uint32_t>(place.width()), static_cast<uint32_t>(place.height())};
    }

    support::XServer server;
    support::XHost user;
    const host::Module module{RAVOK_PLUGIN_FILE};
    host::Instance instance{module};
    std::optional<host::Player> player{std::in_place, instance,
                                       host::bassLine(host::Player::kSampleRate)};

private:
    std::optional<host::EditorWindow> window_;
};

TEST_F(HostedEditor, EveryControlReachesTheHostAsAGesture) {
    instance.parameters();  // values are normalised from now on
    open();
    dismissNotice();
    instance.takeEdits();

    // Both menus are set to their first item, which for Stage is also its current one.
    struct Control {
        ParameterIndex id;
        Box box;
        int menuItems = 0;  ///< none for a knob or the switch
    };
    const Control controls[] = {
        {kInputGain, layout::kInputGainKnob},   {kCutoff, layout::kCutoffKnob},
        {kResonance, layout::kResonanceKnob},   {kMix, layout::kMixKnob},
        {kOutputGain, layout::kOutputGainKnob}, {kMode, layout::kModeSwitch},
        {kStage, layout::kStageMenu, 1},        {kOversampling, layout::kOversamplingMenu, 3},
    };
    for (const Control& control : controls) {
        SCOPED_TRACE(testing::Message() << "parameter " << control.id);
        const double before = instance.value(control.id);
        const int x = centreX(control.box);
        const int y = centreY(control.box);
        if (control.id == kMode) {
            clickAt(x, y);
        } else if (control.menuItems == 0) {
            drag(x, y, 0, 60);
        } else {
            // Closed, a menu shows its current item in its first cell; open, it lists them all.
            const int firstCell = control.box.minY + control.box.height() / control.menuItems / 2;
            clickAt(x, firstCell);
            clickAt(x, firstCell);
        }
        const std::vector<Edit> edits = editsUpToAnEnd();
        ASSERT_GE(edits.size(), 3U);
        EXPECT_EQ(edits.front(), (Edit{Edit::begin, control.id}));
        EXPECT_EQ(edits.back(), (Edit{Edit::end, control.id}));
        for (size_t i = 1; i + 1 < edits.size(); ++i) {
            EXPECT_EQ(edits[i].kind, Edit::value);
            EXPECT_EQ(edits[i].id, static_cast<uint32_t>(control.id));
        }
        const double after = edits[edits.size() - 2].newValue;
        EXPECT_EQ(instance.value(control.id), after);
        if (control.id != kStage) {
            EXPECT_NE(after, before);
        }
    }
}

TEST_F(HostedEditor, ShowsAutomationAsItShowsALoadedProject) {
    const host::Bytes defaults = instance.saveState();
    open();
    dismissNotice();
    const OwnedImage<RGBA8> atDefaults = steadyPicture(kControls);

    instance.parameters();
    const double automation[] = {0.8, 0, 1, 0, 0.3, 0.5, 0.2, 0.9};
    for (uint32_t id = 0; id < 8; ++id) instance.send(host::valueEvent(id, automation[id]));
    const OwnedImage<RGBA8> automated = steadyPicture(kControls);
    EXPECT_FALSE(support::differences(automated.toRef(), atDefaults.toRef()).empty());

    // A loaded state moves them as automation does, there and back.
    const host::Bytes project = instance.saveState();
    ASSERT_TRUE(instance.loadState(defaults));
    EXPECT_EQ(support::differences(steadyPicture(kControls).toRef(), atDefaults.toRef()), "");
    ASSERT_TRUE(instance.loadState(project));
    EXPECT_EQ(support::differences(steadyPicture(kControls).toRef(), automated.toRef()), "");

    // A new editor on the same project looks the same.
    close();
    open();
    EXPECT_EQ(support::differences(steadyPicture(kControls).toRef(), automated.toRef()), "");
}

TEST_F(HostedEditor, MetersAndPeaksFollowTheAudio) {
    const Box peaks{layout::kInputPeak.minX, layout::kInputPeak.minY, layout::kOutputPeak.maxX,
                    layout::kOutputPeak.maxY};
    player.reset();
    instance.deactivate();
    open();
    dismissNotice();
    const OwnedImage<RGBA8> silent = steadyPicture({0, 0, layout::kWidth, layout::kHeight});
    const auto lit = [&](const Box& meter) {
        return litPixels(user.screenshot(top()), silent, meter);
    };

    player.emplace(instance, host::bassLine(host::Player::kSampleRate));
    int input = 0;
    int output = 0;
    EXPECT_TRUE(waitFor([&] {
        input = lit(layout::kInputMeter);
        output = lit(layout::kOutputMeter);
        return input > 0 && output > 0;
    }));
    EXPECT_TRUE(waitFor([&] {
        return !support::differences(cropOf(user.screenshot(top()), peaks).toRef(),
                                     cropOf(silent, peaks).toRef())
                    .empty();
    }));

    // Louder in and silent out: the input meter climbs, the output meter falls.
    instance.parameters();
    instance.send(host::valueEvent(kInputGain, 1));
    instance.send(host::valueEvent(kOutputGain, 0));
    EXPECT_TRUE(waitFor(
        [&] { return lit(layout::kInputMeter) > input && lit(layout::kOutputMeter) < output; }));
}

TEST_F(HostedEditor, NoticeGoesWithOneClickAndStaysGone) {
    open();
    const OwnedImage<RGBA8> withNotice = steadyPicture(kNotice);
    dismissNotice();
    const OwnedImage<RGBA8> without = steadyPicture(kNotice);
    EXPECT_FALSE(support::differences(without.toRef(), withNotice.toRef()).empty());
    EXPECT_EQ(instance.takeEdits(), std::vector<Edit>{}) << "the click went through";

    close();
    open();
    EXPECT_EQ(support::differences(steadyPicture(kNotice).toRef(), without.toRef()), "");
}

TEST_F(HostedEditor, TheGripAndTheHostEachReachEverySize) {
    open();
    dismissNotice();
    for (const Size& size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        user.placeWindow(top(),
                         {0, 0, static_cast<int>(size.width), static_cast<int>(size.height)});
        EXPECT_TRUE(waitFor([&] { return editorSize() == size && gui().size() == size; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        keepIfAsked(user.screenshot(top()));
    }

    // From the largest, the grip goes down one size at a time, and then back up.
    std::vector<Size> order(kSizes.rbegin(), kSizes.rend());
    order.insert(order.end(), kSizes.begin() + 1, kSizes.end());
    for (size_t i = 1; i < order.size(); ++i) {
        const Size from = order[i - 1];
        const Size to = order[i];
        SCOPED_TRACE(testing::Message() << "grip to " << to.width << " x " << to.height);
        const int corner = layout::kGripSize / 2;
        drag(static_cast<int>(from.width) - corner, static_cast<int>(from.height) - corner,
             static_cast<int>(to.width) - static_cast<int>(from.width),
             static_cast<int>(to.height) - static_cast<int>(from.height));
        EXPECT_TRUE(waitFor([&] { return editorSize() == to && gui().size() == to; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST_F(HostedEditor, PlaysWithoutAllocatingWhileTheUserAndTheHostWork) {
    player.reset();
    instance.parameters();
    ASSERT_TRUE(instance.activate(48000, 256));
    open();
    dismissNotice();

    std::atomic<bool> stopping = false;
    std::atomic<long> blocks = 0;
    size_t allocations = 0;
    std::thread audio([&] {
        const host::Audio loud = host::noise(256, 0.9);
        host::Audio block = loud;
        const support::AllocationCounter counter;
        for (; !stopping; ++blocks) {
            for (size_t channel = 0; channel < block.size(); ++channel) {
                std::ranges::copy(loud[channel], block[channel].begin());
            }
            EXPECT_EQ(instance.processBlock(block), CLAP_PROCESS_CONTINUE);
            std::this_thread::yield();
        }
        allocations = counter.onThisThread();
    });

    for (int round = 0; round < 6; ++round) {
        instance.send(host::valueEvent(kOversampling, round % 3));
        instance.send(host::valueEvent(kCutoff, round / 5.0));
        const Size size = kSizes[(round * 2) % kSizes.size()];
        user.placeWindow(top(),
                         {0, 0, static_cast<int>(size.width), static_cast<int>(size.height)});
        const float scale = static_cast<float>(size.width) / layout::kWidth;
        drag(static_cast<int>(centreX(layout::kMixKnob) * scale),
             static_cast<int>(centreY(layout::kMixKnob) * scale), 0, round % 2 ? 30 : -30);
        EXPECT_TRUE(waitFor([&] { return editorSize() == size; })) << "round " << round;
    }
    const long played = blocks;
    EXPECT_TRUE(waitFor([&] { return blocks > played + 10; }));
    stopping = true;
    audio.join();
    EXPECT_EQ(allocations, 0U);
}

}  // namespace
}  // namespace plugin
