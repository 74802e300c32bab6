#include "test_elements.h"

namespace ravok {
namespace {

using Boxes = std::vector<Box>;

class ElementTest : public OpenEditorTest {
protected:
    /// Empties the list.
    static Boxes marksIn(DirtyRectList& list) {
        Vec<Box> boxes;
        list.pullAllRectangles(boxes);
        return listOf(boxes);
    }
};

TEST_F(ElementTest, MarksGoToTheListOfTheirLayer) {
    const struct {
        uint32_t flags;
        UILayer layer;
        bool raw, pbr;
    } cases[] = {
        {flagRaw, UILayer::byFlags, true, false},
        {flagRaw | flagPBR, UILayer::byFlags, false, true},
        {flagAnimated, UILayer::byFlags, false, false},
        {flagPBR, UILayer::rawLayer, true, false},
        {flagRaw, UILayer::bothLayers, false, true},
    };
    const Boxes moved{{11, 22, 14, 26}};
    for (const auto& c : cases) {
        auto& element = editor->emplaceChild<Patch>(c.flags, Box{10, 20, 30, 40}, kRed);
        user.draw();
        element.setDirty(1, 2, 3, 4, c.layer);
        EXPECT_EQ(marksIn(context.dirtyListRaw()), c.raw ? moved : Boxes{});
        EXPECT_EQ(marksIn(context.dirtyListPBR()), c.pbr ? moved : Boxes{});
    }
}

TEST_F(ElementTest, OnlyARealMoveMarksAndReflows) {
    struct Counting : UIElement {
        using UIElement::UIElement;
        void reflow() override { widths.push_back(width()); }
        std::vector<int> widths;
    };
    auto& element = editor->emplaceChild<Counting>(flagRaw);
    element.position({0, 0, 10, 10});
    user.draw();

    element.position({0, 0, 10, 10});
    EXPECT_EQ(marksIn(context.dirtyListRaw()), Boxes{});
    element.position({50, 50, 70, 60});
    EXPECT_EQ(marksIn(context.dirtyListRaw()), (Boxes{{0, 0, 10, 10}, {50, 50, 70, 60}}));
    EXPECT_EQ(element.widths, (std::vector{10, 20}));
}

TEST_F(ElementTest, AHiddenSubtreeGetsOnlyKeysTicksAndOneStopDraw) {
    Probe& panel = addProbe(*editor, "panel", {0, 0, 50, 50});
    auto& child = panel.emplaceChild<Probe>(log, "child", Box{0, 0, 9, 9}, flagRaw | flagAnimated);
    user.draw();

    panel.visible(false);
    const Probe& late = addProbe(panel, "late", {0, 0, 9, 9});
    EXPECT_TRUE(child.visible());
    EXPECT_FALSE(child.visibilityStatus() || late.visibilityStatus());
    EXPECT_FALSE(user.click(5, 5) || user.wheel(5, 5, 1));
    user.listener().onKeyDown(Key::a);
    user.frame();
    editor->setDirtyWhole();
    user.draw();
    EXPECT_EQ(takeLog(), (Lines{"panel down", "child down", "late down", "child tick",
                                "panel undraw", "child undraw"}));

    child.visible(false);
    panel.visible(true);
    EXPECT_FALSE(child.visibilityStatus());
    EXPECT_TRUE(late.visibilityStatus());
}

TEST_F(ElementTest, IdsAreFoundParentsFirst) {
    Probe& first = addProbe(*editor, "first", {});
    const Probe& deepTwin = addProbe(first, "twin", {});
    addProbe(*editor, "twin", {});
    const Probe& wordy = addProbe(*editor, std::string(100, 'x'), {});

    EXPECT_EQ(context.getElementById("twin"), &deepTwin);
    EXPECT_EQ(context.getElementById(std::string(63, 'x').c_str()), &wordy);
    EXPECT_EQ(context.getElementById("__ROOT__"), editor.get());
    EXPECT_EQ(context.getElementById("nobody"), nullptr);
    EXPECT_EQ(context.getElementById(nullptr), nullptr);
}

TEST_F(ElementTest, UserPointersRejectSlotsThatDoNotExist) {
    for (const int slot : {-1, 15, 16}) context.setUserPointer(slot, this);
    EXPECT_EQ(context.getUserPointer(15), this);
    for (const int slot : {-1, 0, 16}) EXPECT_EQ(context.getUserPointer(slot), nullptr);
}

TEST_F(ElementTest, DrawsOnlyInsideTheLayerAndFromTheClippedCorner) {
    auto layer = support::filledImage(20, 20, kBlack);
    auto& patch = editor->emplaceChild<Patch>(flagRaw, Box{-5, 12, 10, 40}, kRed);
    patch.renderRaw(layer.toRef(), Boxes{{2, 0, 20, 15}, {15, 15, 20, 20}});

    EXPECT_EQ(listOf(patch.rawRects), (Boxes{{2, 0, 10, 3}}));
    auto expected = support::filledImage(20, 20, kBlack);
    expected.toRef().crop({2, 12, 10, 15}).fillAll(kRed);
    EXPECT_EQ(support::differences(layer.toRef(), expected.toRef()), "");
}

TEST_F(ElementTest, DrawsAChequerboardIntoTheMapsByDefault) {
    auto diffuse = support::filledImage(30, 30, kRed);
    auto material = support::filledImage(30, 30, kRed);
    auto depth = support::filledImage(30, 30, L16{1});
    auto& element = editor->emplaceChild<UIElement>(flagPBR);
    element.position({3, 3, 30, 30});
    element.renderPBR(diffuse.toRef(), depth.toRef(), material.toRef(), Boxes{{5, 5, 20, 20}});

    EXPECT_EQ(diffuse(10, 10), (RGBA8{150, 150, 150, 0}));
    EXPECT_EQ(diffuse(11, 10), (RGBA8{100, 100, 100, 0}));
    EXPECT_EQ(diffuse(11, 11), (RGBA8{150, 150, 150, 0}));
    EXPECT_EQ(depth(19, 19), L16{15000});
    EXPECT_EQ(material(5, 5), (RGBA8{128, 25, 128, 255}));
    EXPECT_EQ(diffuse(4, 5), kRed);
    EXPECT_EQ(depth(20, 19), L16{1});
}

}  // namespace
}  // namespace ravok
