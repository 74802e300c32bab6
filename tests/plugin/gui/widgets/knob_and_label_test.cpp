// The strip knob's message while it is held, and the bar label's fixed text and value text.

#include <string>

#include "plugin/gui/widgets/bar_level_label.h"
#include "plugin/gui/widgets/message_knob.h"
#include "support/images.h"
#include "widget_test.h"

namespace plugin {
namespace {

class KnobAndLabelTest : public PluginWidgetTest {
protected:
    KnobAndLabelTest()
        : PluginWidgetTest(support::TestClient::with(
              mallocNew<LinearFloatParameter>(0, "Level", "dB", -24, 24, 12.34),
              mallocNew<IntegerParameter>(1, "Steps", "x", 0, 10, 5))) {}

    LinearFloatParameter& level = client->param<LinearFloatParameter>(0);
};

/// A knob of 60 x 60 pixels whose one frame is a dark grey disc on nothing.
class MessageKnobTest : public KnobAndLabelTest {
protected:
    MessageKnobTest() { knob.displayMessage("Drag me"); }

    static OwnedImage<RGBA8> discStrip() {
        OwnedImage<RGBA8> strip(60, 60);
        strip.toRef().fillAll({});
        strip.toRef().crop({20, 20, 40, 40}).fillAll({30, 30, 30, 255});
        return strip;
    }

    /// Draws, and says whether anything but the knob shows.
    bool showsMessage() {
        user.draw();
        return !support::differences(user.picture(), withoutMessage.toRef()).empty();
    }

    OwnedImage<RGBA8> strip = discStrip();
    UIFilmstripdemoKnob& knob =
        place<UIFilmstripdemoKnob>({0, 0, 60, 60}, level, strip.toRef(), 1, font);
    const OwnedImage<RGBA8> withoutMessage = user.screenshot();
};

TEST_F(MessageKnobTest, TheMessageShowsFromATakenPressToTheRelease) {
    EXPECT_FALSE(user.press(1, 1));  // outside the knob's circle
    EXPECT_FALSE(showsMessage());
    knob.disable();  // which only stops drags
    EXPECT_TRUE(user.press(30, 30));
    EXPECT_TRUE(showsMessage());
    user.release();
    EXPECT_FALSE(showsMessage());
}

TEST_F(MessageKnobTest, TheMessageStandsOnABaselineTenPixelsBelowTheCentre) {
    user.press(30, 30);
    user.draw();
    // Size 12 without letter spacing, in (66, 120, 171, 200), centred on x = 30 of the knob.
    OwnedImage<RGBA8> expected = support::copyOf(withoutMessage.toRef());
    fillText(expected.toRef().crop(knob.position()), font, "Drag me", 12, 0, {66, 120, 171, 200},
             30, 40, HorizontalAlignment::center, VerticalAlignment::baseline);
    for (int y = 0; y < expected.toRef().h; ++y) {
        for (RGBA8& pixel : expected.toRef().scanline(y)) pixel.a = 255;  // as every frame is
    }
    EXPECT_EQ(support::differences(user.picture(), expected.toRef()), "");
}

TEST_F(MessageKnobTest, ANewMessageWaitsForTheNextPress) {
    user.press(30, 30);
    knob.displayMessage(std::string(300, 'W'));  // kept to 256 bytes
    EXPECT_FALSE(showsMessage());
    user.release();
    user.press(30, 30);
    EXPECT_TRUE(showsMessage());
}

TEST_F(MessageKnobTest, WithBothDrawFlagsClearItDrawsNothing) {
    user.press(30, 30);
    knob.secondDrawFlag = false;
    knob.setDirtyWhole();
    user.draw();
    EXPECT_EQ(support::differences(user.picture().crop(knob.position()),
                                   support::filledImage(60, 60, ground()).toRef()),
              "");
}

TEST_F(KnobAndLabelTest, TheBarLabelReads90WhateverItsValueAndRedrawsOnChangeAndTick) {
    const UIBarLevelLabel& label =
        place<UIBarLevelLabel>({0, 0, 40, 20}, level, font, RGBA8{250, 250, 250, 255});
    const OwnedImage<RGBA8> first = user.screenshot();
    EXPECT_NE(support::differences(first.toRef(), support::filledImage(300, 200, ground()).toRef()),
              "");

    level.setFromHost(0);
    EXPECT_EQ(user.draw(), label.position());
    EXPECT_EQ(support::differences(user.picture(), first.toRef()), "");
    EXPECT_EQ(user.frame(), label.position());
}

TEST_F(KnobAndLabelTest, TheBarLabelsValueTextDropsTheDecimalsUnlessAsked) {
    UIBarLevelLabel& onLevel =
        place<UIBarLevelLabel>({0, 0, 40, 20}, level, font, RGBA8{250, 250, 250, 255});
    UIBarLevelLabel& onSteps = place<UIBarLevelLabel>(
        {0, 40, 40, 60}, client->param<IntegerParameter>(1), font, RGBA8{250, 250, 250, 255});
    EXPECT_EQ(onLevel.paramString().view(), "12 dB");
    EXPECT_EQ(onSteps.paramString().view(), "5 x");  // too short to lose anything
    onLevel.decimals = true;
    EXPECT_EQ(onLevel.paramString().view(), "12.34 dB");
}

}  // namespace
}  // namespace plugin
