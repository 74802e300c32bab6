// The text box, and the label and logo that open a page.

#include "ravok/pbrwidgets/label.h"
#include "ravok/pbrwidgets/logo.h"
#include "ravok/pbrwidgets/textbox.h"
#include "support/fake_openers.h"
#include "widget_test.h"

namespace ravok {
namespace {

class TextBoxTest : public PBRWidgetTest {
protected:
    UITextBox& box =
        place<UITextBox>({0, 0, 100, 30}, font, 14, RGBA8{250, 250, 250, 0}, RGBA8{20, 20, 20, 0});
};

TEST_F(TextBoxTest, TypesAfterAClickUntilTheMouseLeaves) {
    const struct {
        Key key;
        const char* textAfter;
    } keys[] = {
        {Key::backspace, ""},  // nothing to remove
        {Key::a, "a"},           {getKeyFromAlphanumeric(U'B'), "aB"},
        {Key::space, "aB "},     {Key::digit9, "aB 9"},
        {Key::backspace, "aB "}, {Key::forwardDelete, "aB "},  // not a character
        {Key::leftArrow, "aB "}, {Key::enter, "aB "},
        {Key::escape, "aB "},
    };
    EXPECT_FALSE(user.type(Key::a)) << "before the click";
    user.click(50, 15);
    for (const auto& [key, textAfter] : keys) {
        user.draw();
        EXPECT_TRUE(user.type(key));
        EXPECT_EQ(box.getText(), textAfter);
        EXPECT_FALSE(user.draw().empty()) << "each key redraws the box";
    }
    user.moveTo(150, 15);
    EXPECT_FALSE(user.type(getKeyFromAlphanumeric(U'b')));
    EXPECT_EQ(box.getText(), "aB ");
}

TEST_F(TextBoxTest, FillsItsBackgroundAndDrawsTheTextInTheMiddle) {
    user.click(50, 15);
    for (const Key key :
         {getKeyFromAlphanumeric(U'W'), getKeyFromAlphanumeric(U'W'), getKeyFromAlphanumeric(U'W')})
        user.type(key);
    const Box whole{0, 0, 100, 30};
    const Maps maps = drawAlone(box, {&whole, 1});
    EXPECT_EQ(maps.diffuse(1, 1), (RGBA8{20, 20, 20, 0}));
    EXPECT_EQ(maps.diffuse(99, 29), (RGBA8{20, 20, 20, 0}));
    EXPECT_EQ(maps.depth(50, 15), L16{1000}) << "the depth is not touched";
    int first = 100;
    int last = -1;
    for (int x = 0; x < 100; ++x) {
        if (maps.diffuse(x, 15).r <= 128) continue;
        first = std::min(first, x);
        last = x;
    }
    EXPECT_GT(last - first, 15) << "the text crosses the middle row";
    EXPECT_NEAR(first + last, 99, 3) << "in the middle";
    EXPECT_EQ(maps.diffuse(102, 15), (RGBA8{10, 20, 30, 40})) << "and stays inside";
}

class OpenerTest : public PBRWidgetTest {
protected:
    /// Shell characters and a length beyond any fixed buffer.
    const std::string url =
        "https://example.org/?q=$(touch x);`id`|'a' \"b\" & <c> " + std::string(300, 'p');
    const support::FakeOpeners openers;
};

TEST_F(OpenerTest, ALabelOpensItsPageOnlyWhenClickable) {
    UILabel& label = place<UILabel>({0, 0, 100, 30}, font, "About");
    label.textColor({200, 200, 200, 10});
    label.targetURL = url;
    EXPECT_FALSE(user.press(50, 15));
    user.release();
    user.draw();
    user.moveTo(50, 16);
    EXPECT_TRUE(user.draw().empty()) << "its glow does not follow the mouse";

    label.clickable = true;
    EXPECT_TRUE(user.press(50, 15));
    EXPECT_TRUE(label.isDragged());
    user.release();
    EXPECT_EQ(openers.awaitLog(), support::FakeOpeners::platformOpener() + " 1 " + url + "\n");
}

TEST_F(OpenerTest, AClickableLabelGlowsUnderTheMouse) {
    UILabel& label = place<UILabel>({0, 0, 100, 30}, font, "WWW");
    label.textColor({200, 200, 200, 10});
    label.clickable = true;
    const Box whole{0, 0, 100, 30};
    const auto brightestAlpha = [&] {
        const Maps maps = drawAlone(label, {&whole, 1}, {0, 0, 0, 0});
        int alpha = 0;
        for (int x = 0; x < 100; ++x) alpha = std::max<int>(alpha, maps.diffuse(x, 15).a);
        return alpha;
    };
    EXPECT_EQ(brightestAlpha(), 10);
    user.moveTo(50, 15);
    EXPECT_FALSE(user.draw().empty());
    EXPECT_EQ(brightestAlpha(), 50);
}

TEST_F(OpenerTest, ALogoTakesClicksOnlyWithAPage) {
    UILogo& logo =
        place<UILogo>({0, 0, 40, 20}, support::filledImage<RGBA8>(40, 20, {1, 2, 3, 255}));
    EXPECT_FALSE(user.press(20, 10));
    user.release();
    logo.targetURL = url;
    EXPECT_TRUE(user.press(20, 10));
    EXPECT_TRUE(logo.isDragged());
    user.release();
    EXPECT_EQ(openers.awaitLog(), support::FakeOpeners::platformOpener() + " 1 " + url + "\n");
}

TEST_F(PBRWidgetTest, ALogoCoversByItsAlphaAndGlowsUnderTheMouse) {
    OwnedImage<RGBA8> picture = support::filledImage<RGBA8>(40, 20, {200, 100, 50, 255});
    picture.toRef().crop({20, 0, 40, 20}).fillAll({0, 0, 0, 0});
    UILogo& logo = place<UILogo>({0, 0, 40, 20}, std::move(picture));
    logo.baseEmissive = 100;
    const Box whole{0, 0, 40, 20};

    // Alpha: (base x 256 + covered alpha x glow + 128) / 256, with the glow 0 out of the mouse.
    Maps maps = drawAlone(logo, {&whole, 1});
    EXPECT_EQ(maps.diffuse(5, 5), (RGBA8{200, 100, 50, 100}));
    EXPECT_EQ(maps.diffuse(30, 5), (RGBA8{10, 20, 30, 100}));

    user.moveTo(10, 10);
    for (int i = 0; i < 60; ++i) user.frame();
    maps = drawAlone(logo, {&whole, 1});
    EXPECT_EQ(maps.diffuse(5, 5), (RGBA8{200, 100, 50, 140}));
    EXPECT_EQ(maps.diffuse(30, 5).a, (100 * 256 + 40 * 40 + 128) / 256);

    // A strong glow stops at full.
    logo.baseEmissive = 250;
    logo.hoveredEmissive = 255;
    maps = drawAlone(logo, {&whole, 1});
    EXPECT_EQ(maps.diffuse(5, 5).a, 255);
}

}  // namespace
}  // namespace ravok
