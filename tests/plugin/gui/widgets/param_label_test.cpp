// The value labels on the filter's own parameters: the texts that a musician reads under the knobs.

#include "plugin/gui/widgets/param_label.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "plugin/filter_client.h"
#include "plugin/parameters/parameter_index.h"
#include "support/editor_driver.h"
#include "support/font.h"
#include "support/images.h"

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

}  // namespace
}  // namespace plugin
