#include "ravok/gui/draw_list.h"
#include "support/allocation_counter.h"
#include "test_elements.h"

namespace ravok {
namespace {

using Boxes = std::vector<Box>;
using DrawTest = OpenEditorTest;

TEST_F(DrawTest, DrawsFromBackToFront) {
    editor->emplaceChild<Patch>(flagRaw, Box{0, 0, 10, 10}, kBlack).zOrder(1);
    editor->emplaceChild<Patch>(flagRaw, Box{0, 0, 30, 10}, kRed);
    editor->emplaceChild<Patch>(flagRaw, Box{0, 0, 20, 10}, kGreen);
    editor->emplaceChild<Patch>(flagRaw, Box{0, 0, 40, 10}, kRed).zOrder(-1);
    user.draw();
    EXPECT_EQ(user.pixel(5, 5), kBlack);
    EXPECT_EQ(user.pixel(15, 5), kGreen);
    EXPECT_EQ(user.pixel(25, 5), kRed);
    EXPECT_EQ(user.pixel(35, 5), editor->ground);
}

TEST_F(DrawTest, BatchesHoldNeitherOverlapsNorLoners) {
    const auto add = [&](int x, uint32_t flags = 0) -> UIElement* {
        return &editor->emplaceChild<Patch>(flagRaw | flags, Box::rectangle(x, 0, 10, 10), kRed);
    };
    const auto firstBatchOf = [](const std::vector<UIElement*>& elements) {
        return DrawList(flagDrawAloneRaw).firstBatchSize(elements);
    };
    EXPECT_EQ(firstBatchOf({add(0), add(10), add(20, flagDrawAlonePBR)}), 3U);
    EXPECT_EQ(firstBatchOf({add(0), add(50), add(9), add(70)}), 2U);
    EXPECT_EQ(firstBatchOf({add(0), add(50, flagDrawAloneRaw), add(70)}), 1U);
    EXPECT_EQ(firstBatchOf({add(50, flagDrawAloneRaw), add(70)}), 1U);
}

TEST_F(DrawTest, TheRawLayerIsRedrawnAsFarAsLightSpreads) {
    auto& patch = editor->emplaceChild<Patch>(flagRaw | flagPBR, Box{0, 0, 100, 100}, kRed);
    user.draw();
    for (const auto& [margin, lit] : {std::pair{20, Box{0, 0, 30, 30}}, {0, {5, 5, 10, 10}}}) {
        if (margin != DirtyAreas::kDefaultUpdateMargin) editor->setUpdateMargin(margin);
        patch.setDirty({5, 5, 10, 10});
        user.listener().recomputeDirtyAreas();
        patch.setDirty({5, 5, 10, 10});
        EXPECT_EQ(user.draw(), lit);
        EXPECT_EQ(listOf(patch.pbrRects), (Boxes{{5, 5, 10, 10}}));
        EXPECT_EQ(listOf(patch.rawRects), Boxes{lit});
    }
}

TEST_F(DrawTest, DrawsNothingWhenNothingInsideIsDirty) {
    auto& patch = editor->emplaceChild<Patch>(flagRaw, Box{90, 90, 200, 200}, kRed);
    user.draw();
    patch.rawRects.clear();
    user.listener().onDraw(user.format);  // as when the window is uncovered
    patch.setDirty({20, 20, 30, 30});
    EXPECT_TRUE(user.draw().empty());
    EXPECT_TRUE(patch.rawRects.empty());
}

TEST_F(DrawTest, DeliversOpaquePixelsInTheWindowsOrder) {
    const struct {
        WindowPixelFormat format;
        RGBA8 ground, black;
    } cases[] = {
        {WindowPixelFormat::BGRA8, {3, 2, 1, 255}, {0, 0, 0, 255}},
        {WindowPixelFormat::ARGB8, {255, 1, 2, 3}, {255, 0, 0, 0}},
        {WindowPixelFormat::RGBA8, {1, 2, 3, 255}, {0, 0, 0, 255}},
    };
    editor->ground = {1, 2, 3, 4};
    int width = 100;
    for (const auto& c : cases) {
        user.format = c.format;
        user.resize({width += 2, 100});
        editor->setDirtyWhole();
        user.draw();
        editor->setDirty({1, 1, 8, 3});  // a group of four pixels, and three more
        user.draw();

        auto expected = support::filledImage(width, 100, c.black);
        expected.toRef().crop(Box::rectangle(width / 2 - 50, 0, 100, 100)).fillAll(c.ground);
        EXPECT_EQ(support::differences(user.picture(), expected.toRef()), "");
    }
}

TEST(Screenshot, FollowsOneDrawAndIsInTheWindowsOrder) {
    struct Camera : BlankEditor {
        Camera() : BlankEditor(GUISize{9, 9}, flagRaw | flagPBR) {}
        void onScreenshot(ImageRef<const RGBA8> finalImage, WindowPixelFormat format,
                          ImageRef<const RGBA8> diffuse, ImageRef<const L16> depth,
                          ImageRef<const RGBA8> material) override {
            EXPECT_EQ(format, WindowPixelFormat::BGRA8);
            EXPECT_EQ(depth(8, 8), kDefaultDepth);
            shots.insert(shots.end(), {finalImage(8, 8), diffuse(8, 8), material(8, 8)});
        }
        std::vector<RGBA8> shots;
    };
    const auto client = support::TestClient::with();
    const auto camera = GUIGraphics::create<Camera>();
    camera->ground = kRed;
    EditorDriver user(*camera, *client);
    user.format = WindowPixelFormat::BGRA8;
    camera->context().requestUIScreenshot();
    camera->context().requestUIScreenshot();
    user.draw();
    camera->setDirtyWhole();
    user.draw();
    EXPECT_EQ(camera->shots,
              (std::vector<RGBA8>{{0, 0, 255, 255}, {128, 128, 128, 0}, {128, 25, 128, 255}}));
}

TEST_F(DrawTest, ASteadyFrameAllocatesNothing) {
    auto& left = editor->emplaceChild<Patch>(flagRaw | flagPBR, Box{0, 0, 30, 99}, kRed);
    auto& right = editor->emplaceChild<Patch>(flagRaw | flagPBR, Box{60, 0, 90, 99}, kRed);
    auto& panel = editor->emplaceChild<BufferedPatch>(Box{20, 20, 70, 70}, RGBA8{9, 9, 9, 99});
    for (Patch* patch : {&left, &right}) {
        patch->rawRects.reserve(32);
        patch->pbrRects.reserve(32);
    }
    user.frame();

    const support::AllocationCounter allocations;
    for (int i = 0; i < 20; ++i) {
        left.setDirtyWhole();
        right.setDirty(0, i, 30, 10);
        if (i % 4 == 0) panel.repaint({0, 0, 0, static_cast<uint8_t>(i)});
        user.click(i * 5, 50);
        ASSERT_FALSE(user.frame().empty());
    }
    EXPECT_EQ(allocations.onAllThreads(), 0U);
}

TEST_F(DrawTest, TicksWithoutADrawDoNotPileUp) {
    auto& a = editor->emplaceChild<Patch>(flagPBR, Box{0, 0, 50, 50}, kRed);
    auto& b = editor->emplaceChild<Patch>(flagPBR, Box{30, 30, 80, 80}, kRed);
    user.draw();
    const auto splinter = [&] {
        for (int i = 0; i < 300; ++i) {
            (i % 2 == 0 ? a : b).setDirtyWhole();
            editor->setDirty(i % 90, i % 70, 10, 30);
            user.listener().recomputeDirtyAreas();
        }
    };
    splinter();
    const support::AllocationCounter allocations;
    splinter();
    splinter();
    EXPECT_EQ(allocations.onThisThread(), 0U);
}

}  // namespace
}  // namespace ravok
