// The preset menus: a pick sets the selector and then, from the preset table, every parameter of
// a kind that presets know, each in a gesture of its own.

#include "plugin/gui/widgets/preset_menus.h"

#include <string>
#include <string_view>
#include <vector>

#include "widget_test.h"

namespace plugin {
namespace {

std::vector<std::string_view> itemTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> made;
        for (int row = 1; row <= 18; ++row) made.push_back("Preset " + std::to_string(row));
        return made;
    }();
    return {texts.begin(), texts.end()};
}

constexpr std::string_view kModes[] = {"off", "on", "both"};

/// 0 selects; then, by index, the kinds that a preset sets and some that it skips; 23 lies beyond
/// the table.
Owned<support::TestClient> presetClient() {
    support::TestClient::Parameters list;
    list.pushBack(mallocNew<IntegerParameter>(0, "Preset", "", 0, 17, 0));
    list.pushBack(mallocNew<GainParameter>(1, "Input", 12, 0, 1));
    list.pushBack(mallocNew<EnumParameter>(2, "Oversampling", kModes, 0));
    list.pushBack(mallocNew<BoolParameter>(3, "Bypass", "", false));
    list.pushBack(mallocNew<IntegerParameter>(4, "Steps", "", 0, 100, 50));
    list.pushBack(mallocNew<PowFloatParameter>(5, "Curve", "", 0, 10, 5, 2));
    for (int index = 6; index <= 23; ++index) {
        const std::string name = "P" + std::to_string(index);
        if (index == 11) {
            list.pushBack(mallocNew<LinearFloatParameter>(index, name, "dB", -6, 6, 0));
        } else if (index == 12) {
            list.pushBack(mallocNew<LogFloatParameter>(index, name, "Hz", 20, 20000, 1000));
        } else if (index == 18) {
            list.pushBack(mallocNew<EnumParameter>(index, name, kModes, 0));
        } else {
            list.pushBack(mallocNew<LinearFloatParameter>(index, name, "", -100, 20000, 0.5));
        }
    }
    return Client::create<support::TestClient>(std::move(list));
}

/// Eighteen rows of 10 pixels.
template <class Menu>
class PresetMenuTest : public PluginWidgetTest {
protected:
    PresetMenuTest() : PluginWidgetTest(presetClient()) {}

    Menu& addMenu(UIPresetMenu::Parameters params) {
        return place<Menu>({0, 0, 60, 180}, font, selector, params, itemTexts());
    }
    void pick(int row) {
        if (!menu.isOpen()) {
            ASSERT_TRUE(user.click(5, 5));
        }
        ASSERT_TRUE(user.click(5, 10 * row + 5));
    }
    /// The parameters in the order in which the host heard of their gestures, each of which must
    /// be a begin, one value and an end.
    std::vector<int> gestures() {
        const Edits edits = takeEdits();
        EXPECT_EQ(edits.size() % 3, 0U);
        std::vector<int> indices;
        for (size_t i = 0; i + 2 < edits.size(); i += 3) {
            const int index = edits[i].index;
            EXPECT_EQ(edits[i].kind, Edit::begin);
            EXPECT_EQ(edits[i + 1].kind, Edit::automate);
            EXPECT_EQ(edits[i + 1].index, index);
            EXPECT_EQ(edits[i + 2], (Edit{Edit::end, index}));
            indices.push_back(index);
        }
        return indices;
    }
    double plain(int index) const { return client->params()[index]->getPlain(); }

    IntegerParameter& selector = client->template param<IntegerParameter>(0);
    Menu& menu = addMenu(client->params());
};

using PresetMenus = testing::Types<UIUpVerticalmenu, UIDownVerticalpresetmenu>;
TYPED_TEST_SUITE(PresetMenuTest, PresetMenus);

TYPED_TEST(PresetMenuTest, APickSetsEveryKnownKindAfterTheSelectorInItsOwnGesture) {
    std::vector<int> expected = {0, 1, 2, 3};
    for (int index = 6; index <= 22; ++index) expected.push_back(index);

    // Row 4: 5, -4, 2, 0, 20, 0, ... with -12 at 11, 7200 at 12, 1.5 at 18.
    this->pick(4);
    EXPECT_EQ(this->gestures(), expected);
    EXPECT_FALSE(this->menu.isOpen());
    EXPECT_EQ(this->selector.value(), 4);
    EXPECT_DOUBLE_EQ(this->plain(1), -4);
    EXPECT_EQ(this->plain(2), 2);
    EXPECT_EQ(this->plain(3), 0);
    EXPECT_EQ(this->plain(4), 50);  // an integer that is no enumeration is skipped
    EXPECT_EQ(this->plain(5), 5);   // and so is a kind of float that presets do not know
    EXPECT_EQ(this->plain(11), -6);
    EXPECT_NEAR(this->plain(12), 7200, 1e-9);
    EXPECT_EQ(this->plain(18), 1);
    EXPECT_EQ(this->plain(23), 0.5);

    // Row 7 has 1.75 at 18 and 1 at 3.
    this->pick(7);
    this->takeEdits();
    EXPECT_EQ(this->plain(18), 1);
    EXPECT_EQ(this->plain(3), 1);

    // Picking the current row again applies it again.
    this->client->params()[11]->setFromHost(0.5);
    this->pick(7);
    EXPECT_EQ(this->gestures(), expected);
    EXPECT_EQ(this->plain(11), 2);
}

TYPED_TEST(PresetMenuTest, TheMenuListensToNoTargetAfterAPick) {
    this->pick(2);
    this->user.draw();
    for (int index = 1; index < 24; ++index) this->client->params()[index]->setFromHost(0.25);
    EXPECT_TRUE(this->user.draw().empty());
    this->selector.setFromHost(0);
    EXPECT_EQ(this->user.draw(), this->menu.position());
}

TYPED_TEST(PresetMenuTest, AnAltClickTheHostOrAShortListChangeTheSelectorAlone) {
    this->selector.setFromHost(1);
    EXPECT_TRUE(this->user.click(5, 5));
    this->user.modifiers.altPressed = true;
    EXPECT_TRUE(this->user.click(5, 65));
    EXPECT_EQ(this->gestures(), std::vector{0});
    EXPECT_EQ(this->selector.value(), 0);
    EXPECT_EQ(this->plain(1), 0);
    this->user.modifiers = {};

    for (const size_t length : {0, 1}) {
        TypeParam& shortMenu = this->addMenu(this->client->params().first(length));
        shortMenu.position({100, 0, 160, 180});
        EXPECT_TRUE(this->user.click(105, 5));
        EXPECT_TRUE(this->user.click(105, 95));
        EXPECT_EQ(this->gestures(), std::vector{0}) << length;
        EXPECT_EQ(this->selector.value(), 9);
        EXPECT_EQ(this->plain(1), 0);
    }
}

TYPED_TEST(PresetMenuTest, RowsShowTheirFramesUnderTheirColour) {
    // One frame of 10 lines for each row, of a red that grows with the row.
    OwnedImage<RGBA8> strip(60, 180);
    for (int row = 0; row < 18; ++row) {
        const auto red = static_cast<uint8_t>(10 * row);
        strip.toRef().crop(Box::rectangle(0, 10 * row, 60, 10)).fillAll({red, 200, 0, 255});
    }
    this->menu.setImage(std::move(strip));
    this->selector.setFromHost(5.0 / 17);
    this->user.moveTo(200, 100);
    this->user.draw();

    // Closed, the first row shows the current item's frame, in the opacity of the row colour.
    constexpr RGBA8 kRowColor{13, 10, 7, 240};
    EXPECT_TRUE(
        near(this->user.pixel(30, 5), over({50, 200, 0, 255}, kRowColor.a, this->ground())));
    EXPECT_TRUE(near(this->user.pixel(30, 15), this->ground()));
}

}  // namespace
}  // namespace plugin
