// The four horizontal menus, as kinds of the one menu: how clicks, the focus and the mouse's
// position open, close and colour them.

#include <functional>
#include <string_view>

#include "plugin/gui/widgets/horizontal_menus.h"
#include "plugin/gui/widgets/menu.h"
#include "support/images.h"
#include "widget_test.h"

namespace plugin {
namespace {

constexpr std::string_view kItems[] = {"a", "b", "c", "d", "e"};

struct MenuCase {
    const char* name;
    std::function<UIMenu&(UIElement&, const Font&, IntegerParameter&)> make;
    bool closes;
    bool startsOpen;
    RGBA8 rowColor;
    RGBA8 hoverColor;
    RGBA8 currentColor;
    bool drawsImage;
};

template <class Menu>
auto maker() {
    return [](UIElement& parent, const Font& font, IntegerParameter& param) -> UIMenu& {
        return parent.emplaceChild<Menu>(font, param, kItems);
    };
}

constexpr RGBA8 kDark{13, 10, 7, 200};
constexpr RGBA8 kSand{145, 127, 104, 240};

const MenuCase kMenus[] = {
    {"float", maker<UIhorizontalfloatmenu>(), true, false, kDark, kSand, {160, 17, 10, 200}, false},
    {"drop", maker<UIHorizontalDropMenu>(), true, false, kDark, kSand, {100, 87, 68, 240}, false},
    {"fixed",
     maker<UIhorizontalfixedmenu>(),
     false,
     false,
     kDark,
     kSand,
     {160, 17, 10, 200},
     false},
    {"buttons",
     maker<UIFixedHorizontalmenu>(),
     false,
     true,
     {184, 179, 169, 50},
     {165, 35, 35, 240},
     {255, 255, 255, 240},
     true},
};

/// A menu of five columns of 20 pixels on `steps` (0 to 4, at 2), with 3 pixels beside them.
class HorizontalMenuTest : public PluginWidgetTest, public testing::WithParamInterface<MenuCase> {
protected:
    HorizontalMenuTest()
        : PluginWidgetTest(
              support::TestClient::with(mallocNew<IntegerParameter>(0, "Steps", "", 0, 4, 2),
                                        mallocNew<IntegerParameter>(1, "Other", "", 0, 1, 0))) {}

    UIMenu& addMenu(IntegerParameter& param, const Box& box) {
        UIMenu& added = GetParam().make(*editor, font, param);
        added.position(box);
        return added;
    }
    void open() {
        if (!menu.isOpen()) {
            EXPECT_TRUE(user.click(5, 10));
        }
        ASSERT_TRUE(menu.isOpen());
    }

    IntegerParameter& steps = client->param<IntegerParameter>(0);
    UIMenu& menu = addMenu(steps, {0, 0, 103, 20});
};

TEST_P(HorizontalMenuTest, PickingAColumnIsOneGestureEvenForTheCurrentValue) {
    EXPECT_EQ(menu.isOpen(), GetParam().startsOpen);
    if (!GetParam().startsOpen) {
        EXPECT_FALSE(user.click(65, 10));  // only column 0 is there
    }

    for (const int repeat : {0, 1}) {
        open();
        EXPECT_TRUE(user.click(65, 10)) << repeat;
        EXPECT_EQ(takeEdits(),
                  (Edits{{Edit::begin, 0}, {Edit::automate, 0, 0.75F}, {Edit::end, 0}}));
        EXPECT_EQ(steps.value(), 3);
        EXPECT_EQ(menu.isOpen(), !GetParam().closes);
    }
}

TEST_P(HorizontalMenuTest, AnAltClickPicksTheDefaultAndOpensOnlyAMenuThatStaysOpen) {
    steps.setFromHost(1);
    user.modifiers.altPressed = true;
    EXPECT_TRUE(user.click(5, 10));
    EXPECT_EQ(takeEdits(), (Edits{{Edit::begin, 0}, {Edit::automate, 0, 0.5F}, {Edit::end, 0}}));
    EXPECT_EQ(menu.isOpen(), !GetParam().closes);

    // Beside the columns, where no mouse event reaches, a click changes nothing. An open menu
    // takes it.
    const Click beside = menu.onMouseClick(101, 10, MouseButton::left, false, {});
    EXPECT_EQ(beside, GetParam().closes ? Click::notTaken : Click::beginDrag);
    EXPECT_EQ(menu.isOpen(), !GetParam().closes);
    EXPECT_TRUE(takeEdits().empty());
}

TEST_P(HorizontalMenuTest, LosingTheFocusClosesOnlyAClosingMenu) {
    addMenu(client->param<IntegerParameter>(1), {0, 100, 40, 120});
    open();
    EXPECT_TRUE(user.click(5, 110));
    EXPECT_EQ(menu.isOpen(), !GetParam().closes);
}

TEST_P(HorizontalMenuTest, ColumnsShowTheCurrentValueAndTheMouse) {
    const MenuCase& kind = GetParam();
    const auto cell = [this](int column) { return user.pixel(20 * column + 1, 1); };
    user.moveTo(200, 100);
    user.draw();
    if (!kind.startsOpen) {
        EXPECT_TRUE(near(cell(0), over(kind.rowColor, ground())));
        EXPECT_TRUE(near(cell(1), ground()));
        user.moveTo(5, 10);
        user.draw();
        EXPECT_TRUE(near(cell(0), over(kind.currentColor, ground())));
        open();
    }
    user.moveTo(65, 10);
    user.draw();
    EXPECT_TRUE(near(cell(0), over(kind.rowColor, ground())));
    EXPECT_TRUE(near(cell(2), over(kind.currentColor, ground())));
    EXPECT_TRUE(near(cell(3), over(kind.hoverColor, ground())));
    EXPECT_TRUE(near(user.pixel(101, 10), ground()));
}

TEST_P(HorizontalMenuTest, PicturesTakeThePlaceOfTheTexts) {
    // Five frames side by side, each of one colour. Their green of 1 over the current cell's 255
    // leaves a remainder of 128 / 255, which only rounding to the nearest takes up.
    OwnedImage<RGBA8> strip(100, 20);
    for (int column = 0; column < 5; ++column) {
        const auto shade = static_cast<uint8_t>(50 * column);
        strip.toRef().crop(Box::rectangle(20 * column, 0, 20, 20)).fillAll({shade, 1, 255, 128});
    }
    menu.position({0, 0, 100, 20});
    menu.setImage(std::move(strip));
    user.moveTo(200, 100);
    open();
    user.moveTo(200, 100);
    user.draw();

    const MenuCase& kind = GetParam();
    for (const int column : {0, 2, 4}) {
        const RGBA8 cellColor = column == 2 ? kind.currentColor : kind.rowColor;
        RGBA8 inCell = cellColor;
        if (kind.drawsImage) {
            // (frame a + cell (255 - a) + 127) / 255, with the frame's alpha of 128
            const auto mix = [](int frame, int cell) {
                return static_cast<uint8_t>((frame * 128 + cell * 127 + 127) / 255);
            };
            inCell = {mix(50 * column, cellColor.r), mix(1, cellColor.g), mix(255, cellColor.b),
                      mix(128, cellColor.a)};
        }
        // The middle of the column, where a text would be.
        EXPECT_TRUE(near(user.pixel(20 * column + 10, 10), over(inCell, cellColor.a, ground())))
            << column;
    }
}

class DropdownMenuTest : public PluginWidgetTest {
protected:
    DropdownMenuTest()
        : PluginWidgetTest(
              support::TestClient::with(mallocNew<IntegerParameter>(0, "Steps", "", 0, 2, 1))) {}

    IntegerParameter& steps = client->param<IntegerParameter>(0);
};

TEST_F(DropdownMenuTest, DrawsItsTextsInItsOwnColourAndWithoutLetterSpacing) {
    constexpr std::string_view kChoices[] = {"x0", "x2", "x4"};
    auto& plain = place<UIVerticalDropdownMenu>({0, 0, 60, 120}, font, steps, kChoices);
    auto& spaced = place<UIVerticalDropdownMenu>({100, 0, 160, 120}, font, steps, kChoices);
    for (UIVerticalDropdownMenu* menu : {&plain, &spaced}) menu->textSize(30);
    spaced.letterSpacing(12);
    EXPECT_EQ(spaced.letterSpacing(), 12);
    user.moveTo(250, 150);
    const OwnedImage<RGBA8> picture = user.screenshot();
    EXPECT_EQ(support::differences(picture.toRef().crop({0, 0, 60, 40}),
                                   picture.toRef().crop({100, 0, 160, 40})),
              "");

    // Where the text covers a pixel whole: (210, 210, 210), whose alpha of 230 does not weaken the
    // text, at the row's opacity of 200/255 over the ground.
    const RGBA8 row{13, 10, 7, 200};
    const RGBA8 ink{210, 210, 210, 255};
    RGBA8 lightest = over(row, ground());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (picture(x, y).r > lightest.r) lightest = picture(x, y);
        }
    }
    EXPECT_TRUE(near(lightest, over(ink, 200, ground()), 2));
}

INSTANTIATE_TEST_SUITE_P(, HorizontalMenuTest, testing::ValuesIn(kMenus),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plugin
