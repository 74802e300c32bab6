// The notice panel: how its lines stand in it, and that one click hides it for good.

#include "plugin/gui/widgets/notice_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "support/editor_driver.h"
#include "support/font.h"
#include "support/test_client.h"
#include "widget_test.h"

namespace plugin {
namespace {

using namespace ravok;

/// A panel alone over the whole of an editor of its size, drawn once.
struct Notice {
    Notice(int width, int height, std::string_view text)
        : editor(GUIGraphics::create<support::BlankEditor>(GUISize{width, height})),
          panel(editor->emplaceChild<UIClickable_NagScreen>(font, text)),
          user(*editor, *client) {
        panel.position({0, 0, width, height});
        user.draw();
    }

    /// The middles of the runs of rows that have ink, each weighted by how dark it is, and how far
    /// the ink reaches across.
    struct Ink {
        std::vector<float> lines;
        int left = INT_MAX;
        int right = INT_MIN;
    };
    Ink ink() const {
        // The light panel lies over the ground at 180/255; the near-black text is far darker.
        constexpr int kLight = 120;
        Ink found;
        float weight = 0;
        float moment = 0;
        bool inLine = false;
        for (int y = 0; y < editor->height(); ++y) {
            float rowWeight = 0;
            for (int x = 0; x < editor->width(); ++x) {
                const int dark = kLight - user.pixel(x, y).r;
                if (dark <= 0) continue;
                rowWeight += static_cast<float>(dark);
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x + 1);
            }
            if (rowWeight > 0) {
                weight += rowWeight;
                moment += rowWeight * (static_cast<float>(y) + 0.5F);
                inLine = true;
            } else if (inLine) {
                found.lines.push_back(moment / weight);
                weight = moment = 0;
                inLine = false;
            }
        }
        return found;
    }

    const Font font{support::fontBytes()};
    Owned<support::TestClient> client = support::TestClient::with();
    Owned<support::BlankEditor> editor;
    UIClickable_NagScreen& panel;
    support::EditorDriver user;
};

/// Ten lines, of which only the first and the last have a text.
std::string firstAndLast(std::string_view text) {
    return std::string(text) + std::string(9, '\n') + std::string(text);
}

TEST(NoticePanel, ItsLinesStand1Point2TextSizesApartAndAreCentredAcross) {
    // At its size of 24 pixels, line i of ten is centred on 105 + 28.8 i in a panel 450 high.
    const Notice notice(500, 450, firstAndLast("Ravok"));
    const Notice::Ink ink = notice.ink();
    ASSERT_EQ(ink.lines.size(), 2U);
    EXPECT_NEAR(ink.lines[1] - ink.lines[0], 9 * 28.8, 0.5);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 250, 1.5);

    // The same line, alone, is centred as a block of one: on (450 - 28.8) / 2 + 24.
    const Notice::Ink alone = Notice(500, 450, "Ravok").ink();
    ASSERT_EQ(alone.lines.size(), 1U);
    EXPECT_NEAR(ink.lines[0] - alone.lines[0], 105 - (210.6 + 24), 0.5);
}

TEST(NoticePanel, EveryLineFeedEndsALineThatKeepsItsPlaceEvenWhenEmpty) {
    // Line i of n is centred on (450 - 28.8 n) / 2 + 28.8 i + 24, and a lone line on 234.6. A
    // text that ends with a line feed, as the editor's own notice does, ends in an empty line.
    const float aloneInk = Notice(500, 450, "Ravok").ink().lines.at(0);
    const struct {
        const char* text;
        int lines, line;
    } cases[] = {
        {"Ravok\n", 2, 0},   {"\nRavok", 2, 1},         {"Ravok\n\n", 3, 0},
        {"\nRavok\n", 3, 1}, {"\n\n\nRavok\n\n", 6, 3},
    };
    for (const auto& [text, lines, line] : cases) {
        const Notice::Ink ink = Notice(500, 450, text).ink();
        ASSERT_EQ(ink.lines.size(), 1U) << text;
        const double centre = (450 - 28.8 * lines) / 2 + 28.8 * line + 24;
        EXPECT_NEAR(ink.lines[0] - aloneInk, centre - 234.6, 0.5) << text;
    }
}

TEST(NoticePanel, ShrinksItsTextWhereTheLinesWouldNotFit) {
    // Centred on 100 / 2 + s (1.2 (9 - 5) + 1), the last of ten lines ends inside the panel only
    // when the size s is at most 50 / 6.3: smaller than a tenth of the height, and than 24.
    const Notice::Ink ink = Notice(500, 100, firstAndLast("Ravok")).ink();
    ASSERT_EQ(ink.lines.size(), 2U) << "a line is cut off";
    EXPECT_NEAR(ink.lines[1] - ink.lines[0], 9 * 1.2 * 50 / 6.3, 0.5);

    // Where only empty lines would hang out, the text keeps its size.
    const Notice::Ink roomy = Notice(500, 292, "Ravok" + std::string(9, '\n')).ink();
    const Notice::Ink base = Notice(500, 450, "Ravok" + std::string(9, '\n')).ink();
    ASSERT_EQ(roomy.lines.size(), 1U);
    EXPECT_EQ(roomy.right - roomy.left, base.right - base.left);
}

TEST(NoticePanel, ALightPanelAt180Of255WithNearBlackText) {
    // (210, 210, 210) over the ground at 180/255, and the text, (5, 5, 5), where it covers a
    // pixel whole; each channel (over 180 + under 75) / 255, truncated.
    const Notice notice(500, 450, "Ravok");
    const RGBA8 ground = notice.editor->ground;
    const auto over = [ground](int top) {
        const auto mix = [top](int under) {
            return static_cast<uint8_t>((top * 180 + under * 75) / 255);
        };
        return RGBA8{mix(ground.r), mix(ground.g), mix(ground.b), 255};
    };
    EXPECT_TRUE(near(notice.user.pixel(10, 10), over(210), 1));
    RGBA8 darkest = over(210);
    for (int y = 0; y < 450; ++y) {
        for (int x = 0; x < 500; ++x) {
            const RGBA8 shown = notice.user.pixel(x, y);
            if (shown.r < darkest.r) darkest = shown;
        }
    }
    EXPECT_TRUE(near(darkest, over(5), 1));
}

TEST(NoticePanel, ItsCentreIsHalfItsSizeRoundedDown) {
    const struct {
        int width, height;
        std::pair<int, int> centre;
    } cases[] = {{500, 450, {250, 225}}, {325, 293, {162, 146}}};
    for (const auto& [width, height, centre] : cases) {
        EXPECT_EQ(Notice(width, height, "").panel.center(), centre) << width << " x " << height;
    }
}

TEST(NoticePanel, OneClickHidesItForGood) {
    // The click takes the focus but starts no drag, so the panel never draws at its pressed opacity
    // and the rest of the press reaches no one.
    Notice notice(500, 450, "Ravok");
    EXPECT_TRUE(notice.user.press(250, 225));
    EXPECT_EQ(notice.panel.context().dragged(), nullptr);
    EXPECT_EQ(notice.panel.context().focused(), &notice.panel);
    notice.user.release();
    EXPECT_FALSE(notice.panel.visibilityStatus());
    notice.user.draw();
    EXPECT_TRUE(notice.ink().lines.empty());
    EXPECT_FALSE(notice.user.click(250, 225)) << "a hidden panel took a click";
}

}  // namespace
}  // namespace plugin
