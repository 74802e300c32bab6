#include "ravok/flatwidgets/window_resizer.h"

#include "widget_test.h"

namespace ravok {
namespace {

using Sizes = std::vector<GUISize>;

constexpr int kGripSide = 30;

class GripEditor : public support::BlankEditor {
public:
    explicit GripEditor(SizeConstraints::Scales scales)
        : GripEditor(SizeConstraints::discreteScales({100, 100}, scales)) {}
    explicit GripEditor(const SizeConstraints& constraints)
        : BlankEditor(constraints), grip(emplaceChild<UIWindowResizer>()) {}

    void reflow() override {
        grip.position({width() - kGripSide, height() - kGripSide, width(), height()});
    }

    UIWindowResizer& grip;
};

class WindowResizerTest : public testing::Test {
protected:
    /// Whether the corner, which the last stripe covers, has `color` over the ground.
    testing::AssertionResult cornerShows(RGBA8 color) {
        user.draw();
        RGBA8 expected = blendColor(color, editor->ground, color.a);
        expected.a = 255;
        const RGBA8 actual = user.pixel(editor->width() - 1, editor->height() - 1);
        if (support::distance(actual, expected) <= 2) return testing::AssertionSuccess();
        return testing::AssertionFailure() << actual << " instead of " << expected;
    }

    Owned<support::TestClient> client = support::TestClient::with();
    Owned<GripEditor> editor = GUIGraphics::create<GripEditor>(SizeConstraints::Scales{0.5F, 1, 2});
    support::EditorDriver user{*editor, *client};
};

TEST_F(WindowResizerTest, AsksOnlyWhenAnotherSizeBecomesTheNearest) {
    client->host.acceptsResize = false;
    user.press(90, 90);
    EXPECT_EQ(user.listener().getMouseCursor(), MouseCursor::resizeDiagonal);
    for (const int xy : {130, 141, 200, 90, 0}) {
        user.moveTo(xy, xy);
        user.draw();
    }
    user.release();
    user.drag(40, 40, 30, 30);
    EXPECT_EQ(client->host.takeResizeRequests(),
              (Sizes{{200, 200}, {100, 100}, {50, 50}, {100, 100}}));
}

TEST(WindowResizer, EachAxisFollowsTheMouseAlongItAlone) {
    const struct {
        int dx, dy;
        GUISize asked;
    } drags[] = {
        {60, 0, {160, 100}}, {0, 60, {100, 160}}, {-30, 0, {70, 100}}, {0, -30, {100, 70}}};
    for (const auto& [dx, dy, asked] : drags) {
        const Owned<support::TestClient> client = support::TestClient::with();
        const auto editor = GUIGraphics::create<GripEditor>(
            SizeConstraints::rectangularBounds({100, 100}, {50, 50}, {400, 400}));
        support::EditorDriver user{*editor, *client};
        user.drag(90, 90, dx, dy);
        EXPECT_EQ(client->host.takeResizeRequests(), Sizes{asked}) << dx << ", " << dy;
    }
}

TEST_F(WindowResizerTest, ItsColourTellsItsState) {
    EXPECT_TRUE(cornerShows({255, 255, 255, 96}));
    user.moveTo(90, 90);
    EXPECT_EQ(user.listener().getMouseCursor(), MouseCursor::resizeDiagonal);
    EXPECT_TRUE(cornerShows({255, 255, 255, 150}));
    // A press that does not move asks for nothing; its release and the mouse's leaving each give
    // the colour before back.
    user.press(90, 90);
    EXPECT_TRUE(cornerShows({255, 255, 128, 200}));
    user.release();
    EXPECT_TRUE(cornerShows({255, 255, 255, 150}));
    user.moveTo(40, 40);
    EXPECT_TRUE(cornerShows({255, 255, 255, 96}));
    EXPECT_TRUE(client->host.takeResizeRequests().empty());

    user.windowAcceptsResize = false;
    user.press(90, 90);
    user.moveBy(5, 5);
    user.tick();
    EXPECT_TRUE(cornerShows({255, 255, 128, 200}));

    user.moveBy(99, 99);
    user.release();
    // 1.2 seconds after the last refusal.
    user.tick(1.15);
    EXPECT_TRUE(cornerShows({255, 96, 96, 200}));
    user.tick(0.1);
    EXPECT_TRUE(cornerShows({255, 255, 255, 96}));
    EXPECT_TRUE(user.frame().empty());
}

TEST_F(WindowResizerTest, DrawsThreeStripesHoweverItIsCutUp) {
    const OwnedImage<RGBA8> whole = user.screenshot();
    std::string bottomRow;
    for (int x = 3; x < kGripSide; x += 6)
        bottomRow += whole(70 + x, 99) == editor->ground ? '.' : '/';
    EXPECT_EQ(bottomRow, "/././");
    std::string rightColumn;
    for (int y = 3; y < kGripSide; y += 6)
        rightColumn += whole(99, 70 + y) == editor->ground ? '.' : '/';
    EXPECT_EQ(rightColumn, "/././");
    EXPECT_EQ(whole(80, 80), editor->ground);

    Vec<Box> tiles;
    tileAreas(std::array{editor->grip.position()}, 7, 4, tiles);
    for (const Box& tile : tiles) editor->setDirty(tile);
    EXPECT_EQ(support::differences(user.screenshot().toRef(), whole.toRef()), "");
}

TEST_F(WindowResizerTest, LetsTheMouseThroughInAnEditorOfFixedSize) {
    const auto fixed = GUIGraphics::create<GripEditor>(SizeConstraints::Scales{1});
    support::EditorDriver other(*fixed, *client);
    EXPECT_FALSE(other.press(90, 90));
    EXPECT_FALSE(fixed->grip.isMouseOver());
}

}  // namespace
}  // namespace ravok
