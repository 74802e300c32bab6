// The filter's editor on its own: which controls the notice leaves in reach, at the base size and
// at the smallest, where every box has been scaled by 493 / 759 corner by corner.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plugin/editor_instance.h"
#include "plugin/gui/layout.h"
#include "plugin/parameters/parameter_index.h"
#include "support/editor_driver.h"

namespace plugin {
namespace {

using ravok::Box;
using ravok::GUISize;
using support::Edit;

class FilterGUITest : public testing::TestWithParam<GUISize> {
protected:
    FilterGUITest() {
        user.resize(GetParam());
        user.draw();
    }

    /// A point of the base layout, where it lies in the editor's present size.
    int at(int base) const {
        const float scale = static_cast<float>(GetParam().width) / layout::kWidth;
        return static_cast<int>(std::round(static_cast<float>(base) * scale));
    }
    int middleX(const Box& box) const { return at((box.minX + box.maxX) / 2); }
    int middleY(const Box& box) const { return at((box.minY + box.maxY) / 2); }

    /// The parameters that a drag on the middle of a knob's box turned, gesture by gesture.
    std::vector<int> turnedByADragOn(const Box& knob) {
        user.drag(middleX(knob), middleY(knob), 0, 20);
        std::vector<int> turned;
        for (const Edit& edit : instance.host.takeEdits()) {
            if (edit.kind == Edit::begin) turned.push_back(edit.index);
        }
        return turned;
    }

    EditorInstance instance;
    support::EditorDriver user{instance.editor(), *instance.client};
};

TEST_P(FilterGUITest, TheNoticeCoversTheKnobsBeneathItUntilItIsClicked) {
    // The output gain knob and the oversampling menu lie beside the notice, and stay in reach.
    EXPECT_EQ(turnedByADragOn(layout::kOutputGainKnob), std::vector<int>{kOutputGain});
    const int menuX = middleX(layout::kOversamplingMenu);
    const int firstItem = at(layout::kOversamplingMenu.minY + 5);
    EXPECT_TRUE(user.click(menuX, firstItem));  // opens it
    EXPECT_TRUE(user.click(menuX, firstItem));  // picks "x0"
    EXPECT_EQ(instance.client->param(kOversampling).getPlain(), 0);
    instance.host.takeEdits();

    // The mix knob lies under it: the first drag only dismisses the notice, the second turns it.
    EXPECT_EQ(turnedByADragOn(layout::kMixKnob), std::vector<int>{});
    EXPECT_EQ(turnedByADragOn(layout::kMixKnob), std::vector<int>{kMix});
    EXPECT_EQ(turnedByADragOn(layout::kInputGainKnob), std::vector<int>{kInputGain});
}

TEST_P(FilterGUITest, TheGripKeepsItsSizeInTheCorner) {
    const GUISize size = GetParam();
    const int inside = static_cast<int>(size.width) - layout::kGripSize + 2;
    const int outside = static_cast<int>(size.width) - layout::kGripSize - 2;
    const int y = static_cast<int>(size.height) - 2;
    EXPECT_TRUE(user.press(inside, y));
    user.release();
    // Left of the grip lies only the background, which takes no click.
    EXPECT_FALSE(user.press(outside, y));
    user.release();
}

INSTANTIATE_TEST_SUITE_P(, FilterGUITest,
                         testing::Values(GUISize{759, 689}, GUISize{493, 448}, GUISize{1139, 1034}),
                         [](const testing::TestParamInfo<GUISize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace plugin
