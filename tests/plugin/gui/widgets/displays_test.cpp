// The round LEDs and the level display: what lights them, and where their shapes fall.

#include <cmath>
#include <limits>
#include <vector>

#include "plugin/gui/widgets/level_display.h"
#include "plugin/gui/widgets/round_leds.h"
#include "support/images.h"
#include "widget_test.h"

namespace plugin {
namespace {

constexpr RGBA8 kGrey{200, 200, 200, 255};
constexpr float kSampleRate = 44100;

class DisplaysTest : public PluginWidgetTest {
protected:
    DisplaysTest()
        : PluginWidgetTest(
              support::TestClient::with(mallocNew<BoolParameter>(0, "Mode", "", false))) {}

    /// The middle of an LED of 20 x 20 pixels.
    RGBA8 centre(const UIElement& led) const {
        return user.pixel(led.position().minX + 10, led.position().minY + 10);
    }
};

/// A canvas rounds coverage and blends a little differently from an exact division.
constexpr int kCanvasTolerance = 1;

TEST_F(DisplaysTest, AFlashingLEDIsLitForOneDrawInItsLevelWithinAnAlpha) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float level;
        int alpha;
    };
    for (const bool isInput : {true, false}) {
        UIFlashingLED& led =
            isInput ? static_cast<UIFlashingLED&>(place<UILedInputDisplay>({0, 0, 20, 20}))
                    : place<UILedOutputDisplay>({30, 0, 50, 20});
        for (const Case& c :
             {Case{100, 100}, {255, 255}, {300, 255}, {1e9F, 255}, {-5, 0}, {nan, 0}}) {
            led.level = c.level;
            led.lit = true;
            user.frame();
            const RGBA8 lit{165, static_cast<uint8_t>(255 - c.alpha), 30, 255};
            EXPECT_TRUE(near(centre(led), over(lit, c.alpha, ground()), kCanvasTolerance))
                << c.level;
            user.frame();
            EXPECT_TRUE(near(centre(led), kGrey)) << c.level;
        }
    }
}

TEST_F(DisplaysTest, ABassLEDFollowsItsBrightnessAndRedrawsWhenASignalArrives) {
    UILedBassDisplay& led = place<UILedBassDisplay>({0, 0, 20, 20});
    user.draw();
    EXPECT_TRUE(user.frame().empty());

    const std::vector<float> signal(1024, 0.5F);
    for (const auto& [brightness, alpha] : {std::pair{0.5F, 127}, {2.0F, 255}, {-1.0F, 0}}) {
        led.brightness = brightness;
        led.push(signal, kSampleRate);
        EXPECT_EQ(user.frame(), led.position());
        EXPECT_TRUE(near(centre(led), over({165, 35, 35, 255}, alpha, ground()), kCanvasTolerance))
            << brightness;
    }
}

TEST_F(DisplaysTest, AnLEDRedrawnInPartIsStillCentredOnItsBox) {
    UILedBassDisplay& led = place<UILedBassDisplay>({10, 10, 31, 30});
    const OwnedImage<RGBA8> whole = user.screenshot();
    for (const Box& part : {Box{0, 0, 7, 20}, Box{12, 3, 21, 9}, Box{5, 15, 16, 20}}) {
        led.setDirty(part);
        user.draw();
        EXPECT_EQ(support::differences(user.picture(), whole.toRef()), "");
    }
    // The disc's middle lies on the corner of four pixels, so they are alike.
    EXPECT_EQ(user.pixel(19, 19), user.pixel(20, 20));
    EXPECT_EQ(user.pixel(19, 20), user.pixel(20, 19));
}

/// 130 pixels tall, so that the margins are 10 and the bars can rise over 110.
class LevelDisplayTest : public DisplaysTest {
protected:
    /// Fills the display's window of 256 values: `first` for the older half, `second` for the
    /// newer one.
    void show(float first, float second) {
        user.draw();
        const int half = 128 * static_cast<int>(SignalWindow<256>::kStride);
        std::vector<float> signal(half, first);
        signal.insert(signal.end(), half, second);
        display.push(signal, kSampleRate);
        EXPECT_EQ(user.frame(), display.position());
    }

    static constexpr RGBA8 kBarColor{200, 0, 0, 255};
    static constexpr RGBA8 kSpreadColor{95, 120, 138, 20};

    UILevelDisplay& display = place<UILevelDisplay>({0, 0, 40, 130}, kBarColor);
};

TEST_F(LevelDisplayTest, AtSilenceBothBarsStandSixOf106BelowTheTop) {
    show(0, 0);
    // The tops lie at 10 + 110 * 6 / 106 = 16.2.
    const RGBA8 bothBars = over(kSpreadColor, over(kBarColor, ground()));
    for (const int y : {17, 60, 119}) {
        EXPECT_TRUE(near(user.pixel(20, y), bothBars, kCanvasTolerance)) << y;
    }
    for (const auto& [x, y] : {std::pair{20, 15}, {20, 121}, {9, 60}, {31, 60}}) {
        EXPECT_TRUE(near(user.pixel(x, y), ground())) << x << ", " << y;
    }
}

TEST_F(LevelDisplayTest, TheBarsFollowAFixedShareOfTheNewestLevel) {
    // A steady level has no spread, so both bars stand at s = level (1 - e^-0.057119865) dB, with
    // their tops at 10 + 110 (1 - (s + 100) / 106): here 114.17.
    constexpr float kLevel = -1700;
    show(kLevel, kLevel);
    const double s = kLevel * (1 - std::exp(-0.057119865));
    const double top = 10 + 110 * (1 - (s + 100) / 106);
    const int row = static_cast<int>(top);
    const double covered = row + 1 - top;  // of the row that the tops cut
    const auto weight = [covered](int alpha) { return static_cast<int>(covered * alpha); };
    const RGBA8 cut = over(kSpreadColor, weight(20), over(kBarColor, weight(255), ground()));
    EXPECT_TRUE(near(user.pixel(20, row), cut, 2));
    EXPECT_TRUE(near(user.pixel(20, row - 1), ground()));
    EXPECT_TRUE(near(user.pixel(20, row + 1), over(kSpreadColor, over(kBarColor, ground())),
                     kCanvasTolerance));
}

TEST_F(LevelDisplayTest, AWideSpreadReachesTheTopAndAVeryLowLevelShowsNoBar) {
    // A spread of 2000 dB, and a newest value that follows to -111 dB.
    show(2000, -2000);
    const RGBA8 spreadOnly = over(kSpreadColor, ground());
    for (const int y : {11, 60, 119}) {
        EXPECT_TRUE(near(user.pixel(20, y), spreadOnly, kCanvasTolerance)) << y;
    }
    EXPECT_TRUE(near(user.pixel(20, 9), ground()));
}

}  // namespace
}  // namespace plugin
