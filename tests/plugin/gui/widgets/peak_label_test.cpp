// The peak read-out: what it holds, when it formats, and how it fits its box.

#include "plugin/gui/widgets/peak_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "support/editor_driver.h"
#include "support/font.h"
#include "support/images.h"
#include "support/test_client.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr float kTextSize = 22.0F;
constexpr RGBA8 kInk{10, 10, 10, 255};

/// One read-out alone in an open editor, already drawn once.
struct ReadOut {
    explicit ReadOut(const Box& box = {0, 0, 100, 40}, std::string_view text = "0.0")
        : label(editor->emplaceChild<UIPEAKClickableLabel>(text, font, kInk, kTextSize)) {
        label.position(box);
        user.draw();
    }

    /// Offers one block, as the audio thread does. True when the read-out asked to be redrawn,
    /// which it does only when it has formatted a new text.
    bool offer(const std::vector<float>& samples) {
        label.sendPEAKbuffer(samples);
        return !user.draw().empty();
    }

    OwnedImage<RGBA8> picture() { return support::copyOf(user.picture()); }

    const Font font{support::fontBytes()};
    Owned<support::TestClient> client = support::TestClient::with();
    Owned<support::BlankEditor> editor =
        GUIGraphics::create<support::BlankEditor>(GUISize{100, 40});
    UIPEAKClickableLabel& label;
    support::EditorDriver user{*editor, *client};
};

TEST(PeakReadOut, ShowsTheHeldPeakInDecibelsWithTwoDecimals) {
    const auto offer = [](std::vector<float> block) {
        return [block](ReadOut& readOut) { readOut.offer(block); };
    };
    const auto click = [](bool alt, bool twice) {
        return [alt, twice](ReadOut& readOut) {
            readOut.user.modifiers.altPressed = alt;
            EXPECT_FALSE(readOut.user.click(50, 20)) << "a click was taken";
            if (twice) {
                EXPECT_FALSE(readOut.user.pressAgain(50, 20)) << "a double click was taken";
                readOut.user.release();
            }
            readOut.user.modifiers = {};
        };
    };
    const auto none = [](ReadOut&) {};
    const struct {
        const char* what;
        std::vector<std::function<void(ReadOut&)>> steps;
        std::string_view text;
    } cases[] = {
        {"no block yet", {none}, "0.0"},
        {"full scale", {offer({1.0F})}, "0.00"},
        {"twice full scale", {offer({2.0F})}, "6.02"},
        {"half of it", {offer({0.25F, 0.5F})}, "-6.02"},
        {"silence over the initial 1e-12", {offer({0.0F, 0.0F})}, "-240.00"},
        {"silence after a reset", {offer({1.0F}), click(true, false), offer({0.0F})}, "-inf"},
        {"after an Alt click", {offer({1.0F}), click(true, false), offer({0.5F})}, "-6.02"},
        {"after a double click", {offer({1.0F}), click(false, true), offer({0.5F})}, "-6.02"},
        {"after a plain click", {offer({1.0F}), click(false, false), offer({0.5F})}, "0.00"},
    };
    for (const auto& [what, steps, text] : cases) {
        ReadOut readOut;
        for (const auto& step : steps) step(readOut);
        readOut.user.draw();
        ReadOut expected({0, 0, 100, 40}, text);
        EXPECT_EQ(support::differences(readOut.picture().toRef(), expected.picture().toRef()), "")
            << what << ": not " << text;
    }
}

TEST(PeakReadOut, InDecibelsHoldsThePositiveSamplesHighestLevelFromAFloorOfMinus119) {
    const auto offer = [](std::vector<float> block) {
        return [block](ReadOut& readOut) {
            readOut.label.sendPEAKbufferinDB(block);
            readOut.user.draw();
        };
    };
    const auto reset = [](ReadOut& readOut) {
        readOut.user.modifiers.altPressed = true;
        readOut.user.click(50, 20);
        readOut.user.modifiers = {};
    };
    const struct {
        const char* what;
        std::vector<std::function<void(ReadOut&)>> steps;
        std::string_view text;
    } cases[] = {
        {"half of full scale", {offer({0.25F, 0.5F})}, "-6.02"},
        {"nothing above the floor", {offer({-1.0F, 0.0F})}, "-119.00"},
        {"negative samples only", {offer({-0.5F, -1.0F})}, "-119.00"},
        {"a lower block", {offer({0.5F}), offer({0.25F})}, "-6.02"},
        {"silence after a reset", {offer({0.5F}), reset, offer({0.0F})}, "-119.00"},
    };
    for (const auto& [what, steps, text] : cases) {
        ReadOut readOut;
        for (const auto& step : steps) step(readOut);
        ReadOut expected({0, 0, 100, 40}, text);
        EXPECT_EQ(support::differences(readOut.picture().toRef(), expected.picture().toRef()), "")
            << what << ": not " << text;
    }
}

TEST(PeakReadOut, KeepsTheColourThatItReportsApartFromItsInk) {
    // The table above shows that the text is drawn in the ink all the same.
    ReadOut readOut;
    EXPECT_EQ(readOut.label.textColor(), kInk);
    readOut.offer({0.5F});
    EXPECT_EQ(readOut.label.textColor(), (RGBA8{180, 180, 80, 255}));
}

TEST(PeakReadOut, HoldsTheLargestMagnitudeOfEitherSign) {
    ReadOut negative;
    negative.offer({0.1F, -0.75F, 0.2F});
    ReadOut positive;
    positive.offer({0.75F});
    ReadOut lower;
    lower.offer({0.5F, -0.25F});

    EXPECT_EQ(support::differences(negative.picture().toRef(), positive.picture().toRef()), "");
    EXPECT_NE(support::differences(lower.picture().toRef(), positive.picture().toRef()), "");
}

TEST(PeakReadOut, FormatsOnlyForTheFirstBlockAndANewMaximum) {
    ReadOut readOut;
    const struct {
        std::vector<float> block;
        bool formats;
    } blocks[] = {
        {{0.1F, 0.25F}, true},   // the first
        {{0.1F}, false},         //
        {{-0.25F}, true},        // reaches the maximum
        {{0.5F, 0.3F}, true},    //
        {{0.3F, -0.4F}, false},  //
        {{NAN}, false},          // not a number
        {{}, false},             //
    };
    for (const auto& [block, formats] : blocks) {
        EXPECT_EQ(readOut.offer(block), formats) << block.size() << " samples";
    }

    // A double click forgets the maximum, so the next block is shown again however low.
    readOut.user.click(50, 20);
    readOut.user.pressAgain(50, 20);
    readOut.user.release();
    EXPECT_FALSE(readOut.user.draw().empty()) << "a reset asked for no redraw";
    EXPECT_TRUE(readOut.offer({0.01F}));
    EXPECT_FALSE(readOut.offer({0.005F}));
}

TEST(PeakReadOut, ShrinksATextThatWouldNotFitItsBox) {
    // As the smallest editor size leaves it: far too small for the text size.
    constexpr Box kBox{10, 10, 50, 22};
    ReadOut readOut(kBox);
    readOut.offer({1e-6F});  // "-120.00"
    const OwnedImage<RGBA8> picture = readOut.picture();

    const RGBA8 ground = readOut.editor->ground;
    int inkedPixels = 0;
    bool touchesTheEdge = false;
    for (int y = kBox.minY; y < kBox.maxY; ++y) {
        for (int x = kBox.minX; x < kBox.maxX; ++x) {
            if (picture.toRef()(x, y) == ground) continue;
            ++inkedPixels;
            touchesTheEdge |=
                x == kBox.minX || x == kBox.maxX - 1 || y == kBox.minY || y == kBox.maxY - 1;
        }
    }
    EXPECT_GT(inkedPixels, 20);
    EXPECT_FALSE(touchesTheEdge) << "the text is cut off";
}

}  // namespace
}  // namespace plugin
