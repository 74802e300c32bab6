// The LED bar graph: which LEDs a level lights, in which colour, and where its peak marker falls.
// The places are worked out here from the meter's geometry, independently of the widget's own.

#include "plugin/gui/widgets/led_bargraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/editor_driver.h"
#include "support/test_client.h"
#include "widget_test.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr RGBA8 kGround{40, 80, 120, 255};  ///< what the blank editor paints
constexpr RGBA8 kUnlit{85, 85, 85, 255};
constexpr RGBA8 kRed{252, 40, 12, 255};
constexpr RGBA8 kOrange{255, 140, 20, 255};
constexpr RGBA8 kYellow{255, 210, 30, 255};
constexpr RGBA8 kWhite{250, 250, 250, 255};
constexpr RGBA8 kMarker{245, 245, 245, 255};

// A meter of 100 x 1300 pixels: margin 0.06 x 100 = 6, pitch (1300 - 2 x 78) / 128 and column
// width (100 - 12) / 2 = 44. Column c starts at (c + 0.15) 44 + 6 - 0.075 x 44, 37.4 wide.
constexpr int kWidth = 100;
constexpr int kHeight = 1300;
constexpr float kMargin = 6.0F;
constexpr float kPitch = (kHeight - 2 * 78.0F) / 128;
constexpr int kColumnMiddles[] = {28, 72};

/// A row that LED `led` fills when lit: the middle of the lit part, which is 0.55 pitches high and
/// starts 0.225 pitches into the LED's place.
int litRow(int led) {
    return static_cast<int>(kMargin + (led + 0.5F) * kPitch);
}

/// A row in the middle of where LED `led` would be, were it drawn: unlit, its neighbours above and
/// below reach to 0.425 and from 0.225 pitches into its place.
int gapRow(int led) {
    return static_cast<int>(kMargin + (led + 0.825F) * kPitch);
}

/// The linear level of a level in dB.
float amplitude(float dB) {
    return std::pow(10.0F, dB / 20);
}

/// Silence in, at first; the editor is drawn once.
struct Meter {
    Meter() {
        meter.position({0, 0, kWidth, kHeight});
        user.draw();
    }

    void feed(float level) {
        const std::vector<float> block(64, level);
        meter.sendLinearValueToUI(block, 44100);
        user.draw();
    }

    /// The same in both columns, or a transparent black, which no pixel of a frame is, where they
    /// differ.
    RGBA8 led(int row) const {
        const RGBA8 left = user.pixel(kColumnMiddles[0], row);
        const RGBA8 right = user.pixel(kColumnMiddles[1], row);
        return left == right ? left : RGBA8{};
    }

    Owned<support::TestClient> client = support::TestClient::with();
    Owned<support::BlankEditor> editor =
        GUIGraphics::create<support::BlankEditor>(GUISize{kWidth, kHeight});
    UILEDBargraph& meter = editor->emplaceChild<UILEDBargraph>(
        MeterRange{-60, 6}, UILEDBargraph::Bands{12, 24, 36, 128});
    support::EditorDriver user{*editor, *client};
};

TEST(LEDBargraph, ALevelLightsTheLEDsBelowItInTheColoursOfTheirBands) {
    // LED j is whole once 1 - j / 127 lies 1/128 below the lit ratio F, which is (dB + 60) / 66
    // above -30 dB, and 30/66 (r / (30/66))^0.8 below it.
    struct Case {
        float dB;
        int led;
        RGBA8 color;
    };
    const Case cases[] = {
        // At 0 dB F = 60/66: the red LEDs stay dark and 13 is the first that is fully lit.
        {0, 0, kUnlit},
        {0, 10, kUnlit},  // 11 lies under the peak marker
        {0, 13, kOrange},
        {0, 23, kOrange},
        {0, 25, kYellow},
        {0, 35, kYellow},
        {0, 37, kWhite},
        {0, 127, kWhite},
        // At the top the first LED alone stays dark: its threshold of 1 is never passed.
        {12, 0, kUnlit},
        {12, 1, kRed},
        {12, 11, kRed},
        // At -45 dB F = 0.2611, where the linear ratio would be 0.2273 and leave LEDs 95 to 99
        // dark.
        {-45, 93, kUnlit},
        {-45, 95, kWhite},
        {-45, 99, kWhite},
        // Silence lights nothing.
        {-200, 127, kUnlit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dB << " dB, LED " << c.led);
        Meter meter;
        meter.feed(amplitude(c.dB));
        const RGBA8 shown = meter.led(litRow(c.led));
        EXPECT_EQ(shown, c.color) << +shown.r << ", " << +shown.g << ", " << +shown.b;
    }
}

TEST(LEDBargraph, TheLEDAtTheTopOfTheLitColumnGlowsAlongASmoothStep) {
    // A lit ratio F of t + (1 - s) / 128, t = 1 - j / 127 being LED j's threshold, puts the LED s
    // of the way into the edge, where it glows 1 - (3 - 2 s) s^2 of its colour, each channel
    // truncated. Above -30 dB, F is (dB + 60) / 66.
    struct Case {
        int led;
        float s;
        RGBA8 color;
    };
    const Case cases[] = {
        {50, 0.25F, kWhite}, {50, 0.5F, kWhite}, {50, 0.75F, kWhite}, {30, 0.5F, kYellow}};
    for (const Case& c : cases) {
        const float litRatio = 1 - static_cast<float>(c.led) / 127 + (1 - c.s) / 128;
        Meter meter;
        meter.feed(amplitude(litRatio * 66 - 60));
        const float glow = 1 - (3 - 2 * c.s) * c.s * c.s;
        const auto dim = [glow](uint8_t channel) { return static_cast<uint8_t>(channel * glow); };
        const RGBA8 expected{dim(c.color.r), dim(c.color.g), dim(c.color.b), 255};
        EXPECT_TRUE(near(meter.led(litRow(c.led)), expected, 1))
            << "LED " << c.led << ", s " << c.s;
    }
}

/// How much of `color` lies over `under` along a line of pixels, from the red channel: the summed
/// coverage, in pixels, and where its middle is.
struct Coverage {
    float length = 0;
    float middle = 0;
};
Coverage coverageAlong(const support::EditorDriver& user, bool across, int line, int from, int to,
                       RGBA8 color, RGBA8 under) {
    Coverage found;
    float moment = 0;
    for (int i = from; i < to; ++i) {
        const RGBA8 shown = across ? user.pixel(i, line) : user.pixel(line, i);
        const float covered = static_cast<float>(shown.r - under.r) / (color.r - under.r);
        found.length += covered;
        moment += covered * (static_cast<float>(i) + 0.5F);
    }
    found.middle = moment / found.length;
    return found;
}

TEST(LEDBargraph, LEDsAndMarkersHaveTheirSizesAndPlaces) {
    // A lit LED j is 0.85 column widths wide, centred in its column at 6 + (c + 0.5) 44, and 0.55
    // pitches high from 0.225 pitches into its place, so centred on 6 + (j + 0.5) pitches. Unlit
    // LEDs are 1.2 pitches high: around a missing one, between 11.5 and 13.5 pitches, they cover
    // 2 - (2 - 1.2) pitches. The marker is as wide as an LED, one pixel left of 0.15 column widths
    // to the right of it, so that the left one reaches past the middle; at a peak of 1 it covers
    // the sixth row.
    const int middle = litRow(50);
    const int top = static_cast<int>(kMargin + 50 * kPitch);
    const int bottom = static_cast<int>(kMargin + 51 * kPitch);
    const struct {
        const char* what;
        float dB;
        bool across;
        int line, from, to;
        RGBA8 color, under;
        float length, middle;
    } cases[] = {
        {"lit, left", 12, true, middle, 0, 50, kWhite, kGround, 37.4F, 28},
        {"lit, right", 12, true, middle, 50, 100, kWhite, kGround, 37.4F, 72},
        {"lit, down", 12, false, 28, top, bottom, kWhite, kGround, 0.55F * kPitch,
         kMargin + 50.5F * kPitch},
        {"unlit, down", -200, false, 28, static_cast<int>(kMargin + 11.5F * kPitch),
         static_cast<int>(kMargin + 13.5F * kPitch), kUnlit, kGround, 1.2F * kPitch, NAN},
        {"marker, left", 12, true, 6, 0, 56, kMarker, kGround, 37.4F, 6 + 0.65F * 44 - 1},
        {"marker, right", 12, true, 6, 56, 100, kMarker, kGround, 37.4F, 6 + 1.65F * 44 - 1},
    };
    for (const auto& c : cases) {
        Meter meter;
        meter.feed(amplitude(c.dB));
        const Coverage found =
            coverageAlong(meter.user, c.across, c.line, c.from, c.to, c.color, c.under);
        EXPECT_NEAR(found.length, c.length, 0.15) << c.what;
        if (!std::isnan(c.middle)) {
            EXPECT_NEAR(found.middle, c.middle, 0.1) << c.what;
        }
    }
}

TEST(LEDBargraph, ConvertsBetweenLevelsAndRatios) {
    // The ratio is (dB + 60) / 66; below -30 dB, where it is k = 30/66, it becomes k sqrt(r / k),
    // and the visual ratio takes that root once more.
    const float k = 30.0F / 66;
    const struct {
        float dB, ratio, visual;
    } cases[] = {
        {6, 1, 1},   {20, 1, 1},
        {-30, k, k}, {-45, k * std::sqrt(0.5F), k * std::sqrt(std::sqrt(0.5F))},
        {-60, 0, 0}, {-90, 0, 0},
    };
    Meter meter;
    for (const auto& c : cases) {
        EXPECT_NEAR(meter.meter.levelToRatio(c.dB), c.ratio, 1e-6) << c.dB;
        EXPECT_NEAR(meter.meter.levelToVisualRatio(c.dB), c.visual, 1e-6) << c.dB;
    }
    EXPECT_NEAR(meter.meter.ratioToLevel(0.5F), -27, 1e-5);
    EXPECT_NEAR(meter.meter.ratioToLevel(1), 6, 1e-5);

    // Levels in dB: the first sample sets both columns.
    const std::vector<float> block = {-27, -60, 6};
    meter.meter.sendValueToUI(block, 44100);
    EXPECT_NEAR(meter.meter.getValue(0), 0.5, 1e-6);
    EXPECT_NEAR(meter.meter.getValue(1), 0.5, 1e-6);
}

TEST(LEDBargraph, AMeterThatWasNeverFedAsksForNoRedraw) {
    Meter meter;
    for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(meter.user.frame().empty()) << tick;
}

TEST(LEDBargraph, TheFirstLEDOfEveryLaterBandIsNeverDrawn) {
    // Unlit LEDs are 1.2 pitches high and overlap into a dark column, so a missing one leaves the
    // ground showing in its place.
    for (const float dB : {-200.0F, 0.0F, 12.0F}) {
        Meter meter;
        meter.feed(amplitude(dB));
        for (const int led : {12, 24, 36}) {
            EXPECT_EQ(meter.led(gapRow(led)), kGround) << dB << " dB, LED " << led;
        }
        EXPECT_NE(meter.led(litRow(40)), kGround);
    }
}

TEST(LEDBargraph, BothColumnsShowTheBlocksLargestMagnitude) {
    Meter meter;
    const std::vector<float> block = {0.1F, -0.5F, 0.25F, std::nanf("")};
    meter.meter.sendLinearValueToUI(block, 44100);
    const float expected = (20 * std::log10(0.5F) + 60) / 66;
    EXPECT_NEAR(meter.meter.getValue(0), expected, 1e-6);
    EXPECT_NEAR(meter.meter.getValue(1), expected, 1e-6);
}

/// The weighted middle, in rows, of what is brighter than an unlit LED near `row` in column 0.
float markerMiddle(const support::EditorDriver& user, int row) {
    float weight = 0;
    float moment = 0;
    for (int y = row - 6; y <= row + 6; ++y) {
        const float excess = static_cast<float>(user.pixel(kColumnMiddles[0], y).r - kUnlit.r);
        if (excess <= 0) continue;
        weight += excess;
        moment += excess * (static_cast<float>(y) + 0.5F);
    }
    return moment / weight;
}

TEST(LEDBargraph, ThePeakMarkerHoldsTheTopAndFallsSevenHundredthsOfTheScaleASecond) {
    // The marker's top is ((1 - peak) 127 + 0.5) pitches - 0.53 pitches below the margin, and it is
    // 0.144 pitches high.
    const auto middleAt = [](float peak) {
        return kMargin + ((1 - peak) * 127 + 0.5F - 0.53F + 0.072F) * kPitch;
    };
    Meter top;
    top.feed(amplitude(12));
    EXPECT_EQ(top.led(static_cast<int>(middleAt(1))), kMarker);

    Meter meter;
    meter.feed(amplitude(0));
    meter.feed(0);  // silence: the LEDs go dark, and the marker stays
    EXPECT_EQ(meter.meter.getValue(0), 0);
    const float held = 60.0F / 66;
    EXPECT_NEAR(markerMiddle(meter.user, static_cast<int>(middleAt(held))), middleAt(held), 0.1);

    for (int tick = 0; tick < 60; ++tick) meter.user.frame(1.0 / 60);
    const float fallen = held - 0.07F;
    EXPECT_NEAR(markerMiddle(meter.user, static_cast<int>(middleAt(fallen))), middleAt(fallen),
                0.1);

    // While the level stays, the marker falls no lower than it: a second later, with no new block,
    // it is where it was.
    Meter steady;
    steady.feed(amplitude(0));
    for (int tick = 0; tick < 60; ++tick) steady.user.frame(1.0 / 60);
    EXPECT_NEAR(markerMiddle(steady.user, static_cast<int>(middleAt(held))), middleAt(held), 0.1);
}

TEST(LEDBargraph, NoMarkerShowsWhileThePeakIsNothing) {
    // Every pixel of both columns is then an unlit LED, the ground between bands or an edge between
    // the two, none of them near as bright as the marker.
    const struct {
        const char* what;
        std::vector<float> levels;
        int secondsAfter;
    } cases[] = {
        {"fresh", {}, 0},
        {"silence", {0}, 0},
        {"below the range", {amplitude(-200)}, 0},
        {"not a number", {std::nanf("")}, 0},
        // 60/66 falls to nothing in 13 seconds at 0.07 a second.
        {"fallen from 0 dB", {1, 0}, 14},
    };
    for (const auto& [what, levels, secondsAfter] : cases) {
        Meter meter;
        for (const float level : levels) meter.feed(level);
        for (int second = 0; second < secondsAfter; ++second) meter.user.frame(1.0);
        meter.user.draw();
        int marked = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (const int x : kColumnMiddles) {
                const RGBA8 shown = meter.user.pixel(x, y);
                marked += shown.r > kUnlit.r + 10;
            }
        }
        EXPECT_EQ(marked, 0) << what;
    }
}

}  // namespace
}  // namespace plugin
