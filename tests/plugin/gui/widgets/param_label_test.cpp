// The value labels on the filter's own parameters: the texts that a musician reads under the knobs.

#include "plugin/gui/widgets/param_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "plugin/filter_client.h"
#include "plugin/gui/widgets/label.h"
#include "plugin/gui/widgets/menu.h"
#include "plugin/gui/widgets/peak_label.h"
#include "plugin/parameters/parameter_index.h"
#include "support/editor_driver.h"
#include "support/font.h"
#include "support/images.h"
#include "support/test_client.h"

namespace plugin {
namespace {

using namespace ravok;

class ValueLabelTest : public testing::Test {
protected:
    UIAdvParamLabel& labelFor(ParameterIndex index, bool decimals) {
        auto& label = editor->emplaceChild<UIAdvParamLabel>(client->param(index));
        label.font(font);
        label.showDecimals(decimals);
        label.color({10, 10, 10, 255});
        return label;
    }

    std::string shown(UIAdvParamLabel& label) { return std::string(label.paramString().view()); }

    const Font font{support::fontBytes()};
    Owned<RavokFilterClient> client = Client::create<RavokFilterClient>();
    Owned<support::BlankEditor> editor =
        GUIGraphics::create<support::BlankEditor>(GUISize{300, 200});
};

TEST_F(ValueLabelTest, GainsKeepOneDecimalAndTheOthersShowWholeNumbers) {
    // Cutoff and mix print two decimals, which a label without decimals replaces by its unit.
    constexpr double kSilence = -std::numeric_limits<double>::infinity();
    struct Case {
        ParameterIndex index;
        bool decimals;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {kInputGain, true, 0, "0.0 dB"},     {kInputGain, true, -6, "-6.0 dB"},
        {kOutputGain, true, 24, "24.0 dB"},  {kOutputGain, true, kSilence, "-inf dB"},
        {kCutoff, false, 12050, "12050 hz"}, {kCutoff, false, 300, "300 hz"},
        {kCutoff, true, 300, "300.00 hz"},   {kMix, false, 100, "100 %"},
        {kMix, false, 37.5, "37 %"},
    };
    for (const Case& c : cases) {
        Parameter& param = client->param(c.index);
        param.setFromGUI(c.value);
        EXPECT_EQ(shown(labelFor(c.index, c.decimals)), c.text)
            << "parameter " << c.index << " at " << c.value;
    }
}

TEST_F(ValueLabelTest, WithoutDecimalsAValueOfThreeCharactersOrMoreLosesItsLastThree) {
    // Shorter ones stay whole; "%d" prints an integer.
    const Owned<support::TestClient> counting =
        support::TestClient::with(mallocNew<IntegerParameter>(0, "Count", "x", 0, 999, 0));
    auto& count = counting->param<IntegerParameter>(0);
    const auto label = mallocNew<UIAdvParamLabel>(editor->context(), count);  // goes first
    const struct {
        int value;
        bool decimals;
        const char* text;
    } cases[] = {{99, false, "99 x"}, {100, false, " x"}, {999, true, "999 x"}};
    for (const auto& c : cases) {
        count.setFromGUI(c.value);
        label->showDecimals(c.decimals);
        EXPECT_EQ(shown(*label), c.text) << c.value;
    }
}

TEST_F(ValueLabelTest, RedrawsWithTheNewValueWhenItsParameterChanges) {
    UIAdvParamLabel& label = labelFor(kCutoff, false);
    support::EditorDriver user{*editor, *client};
    label.position({0, 0, 200, 40});
    user.draw();
    const OwnedImage<RGBA8> before = user.screenshot();

    client->param(kCutoff).setFromGUI(4000);
    EXPECT_FALSE(user.draw().empty()) << "a change did not ask for a redraw";
    EXPECT_EQ(shown(label), "4000 hz");
    EXPECT_FALSE(support::differences(user.screenshot().toRef(), before.toRef()).empty());
}

TEST_F(ValueLabelTest, EachTextWidgetTakesSixteenPixelsAndTwoOfSpacingTimesAResizeFactor) {
    constexpr std::string_view kItems[] = {"x0", "x2", "x4"};
    UIAdvParamLabel& value = labelFor(kCutoff, false);
    auto& text = editor->emplaceChild<label::UILabel>("Version", font, RGBA8{}, 20.0F);
    auto& peak = editor->emplaceChild<UIPEAKClickableLabel>("0.0", font, RGBA8{}, 22.0F);
    auto& menu = editor->emplaceChild<UIVerticalDropdownMenu>(
        font, client->param<IntegerParameter>(kOversampling), kItems);
    for (StyledText* widget : std::initializer_list<StyledText*>{&value, &text, &peak, &menu}) {
        widget->settextresizefactor(1.5F);
        EXPECT_EQ(widget->textSize(), 24);
        EXPECT_EQ(widget->letterSpacing(), 3);
    }
}

TEST_F(ValueLabelTest, AClickableLabelGlowsInThePBRLayerUnderTheMouse) {
    // The text stores its colour's alpha in the diffuse map, which a clickable label raises by 40
    // under the mouse and by 80 while it is dragged, up to 255. A label takes no click, so the
    // drag is begun on the context itself.
    UIAdvParamLabel& label = labelFor(kCutoff, false);
    support::EditorDriver user{*editor, *client};
    label.position({0, 0, 200, 40});
    const auto highestAlpha = [&label] {
        OwnedImage<RGBA8> diffuse = support::filledImage<RGBA8>(200, 40, {0, 0, 0, 0});
        OwnedImage<L16> depth(200, 40);
        OwnedImage<RGBA8> material(200, 40);
        const Box whole{0, 0, 200, 40};
        label.onDrawPBR(diffuse.toRef(), depth.toRef(), material.toRef(), {&whole, 1});
        int highest = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) highest = std::max<int>(highest, diffuse(x, y).a);
        }
        return highest;
    };
    const struct {
        bool clickable, hovered, dragged;
        uint8_t alpha;
        int shown;
    } cases[] = {{false, false, false, 100, 100}, {false, true, false, 100, 100},
                 {true, false, false, 100, 100},  {true, true, false, 100, 140},
                 {true, true, false, 230, 255},   {true, false, true, 100, 180},
                 {true, true, true, 100, 180},    {false, false, true, 100, 100},
                 {true, false, true, 200, 255}};
    for (const auto& c : cases) {
        label.clickable = c.clickable;
        label.textColor({200, 100, 50, c.alpha});
        user.moveTo(c.hovered ? 100 : 250, c.hovered ? 20 : 150);
        if (c.dragged) label.context().beginDragging(label);
        EXPECT_EQ(highestAlpha(), c.shown)
            << "clickable " << c.clickable << ", hovered " << c.hovered << ", dragged " << c.dragged
            << ", alpha " << +c.alpha;
        if (c.dragged) label.context().stopDragging();
    }
}

}  // namespace
}  // namespace plugin
