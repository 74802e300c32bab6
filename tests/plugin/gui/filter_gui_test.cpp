// The filter's editor on its own: which controls the notice leaves in reach, at the base size and
// at the smallest, where every box has been scaled by 493 / 759 corner by corner.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/editor_instance.h"
#include "plugin/gui/layout.h"
#include "plugin/gui/resources.h"
#include "plugin/gui/widgets/label.h"
#include "plugin/gui/widgets/led_bargraph.h"
#include "plugin/gui/widgets/menu.h"
#include "plugin/gui/widgets/notice_panel.h"
#include "plugin/gui/widgets/param_label.h"
#include "plugin/gui/widgets/peak_label.h"
#include "plugin/parameters/parameter_index.h"
#include "ravok/flatwidgets/flat_knob.h"
#include "ravok/flatwidgets/flat_switch.h"
#include "ravok/flatwidgets/window_resizer.h"
#include "ravok/gui/scaled_image.h"
#include "ravok/gui/text_style.h"
#include "support/editor_driver.h"
#include "support/images.h"

namespace plugin {
namespace {

using ravok::Box;
using ravok::GUISize;
using support::Edit;

/// The editor's children in the order in which it makes them, which is the order they are drawn in.
std::vector<ravok::UIElement*> childrenOf(ravok::GUIGraphics& editor) {
    ravok::Vec<ravok::UIElement*> raw;
    ravok::Vec<ravok::UIElement*> pbr;
    editor.getDrawLists(raw, pbr);
    std::vector<ravok::UIElement*> children(raw.begin(), raw.end());
    if (!children.empty() && children.front() == &editor) children.erase(children.begin());
    return children;
}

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
    // Over the same background, the pale idle grip and the dark hovered one, both at 96/255,
    // differ by 96 (250 - 70) / 255 = 67.8 in each channel: by 67 or 68 once each is rounded. That
    // shows the colours in use but not each unit of them, which the grip's own fields do.
    const auto& grip =
        dynamic_cast<const ravok::UIWindowResizer&>(*childrenOf(instance.editor())[18]);
    EXPECT_EQ(grip.idleColor, (ravok::RGBA8{250, 250, 250, 96}));
    EXPECT_EQ(grip.hoveredColor, (ravok::RGBA8{70, 70, 70, 96}));
    const int right = static_cast<int>(size.width) - 1;
    const int bottom = static_cast<int>(size.height) - 1;
    user.moveTo(outside, y);
    user.draw();
    const ravok::RGBA8 idle = user.pixel(right, bottom);
    user.moveTo(inside, y);
    user.draw();
    const ravok::RGBA8 hovered = user.pixel(right, bottom);
    EXPECT_NEAR(idle.r - hovered.r, 67.8, 1);
    EXPECT_NEAR(idle.g - hovered.g, 67.8, 1);
    EXPECT_NEAR(idle.b - hovered.b, 67.8, 1);

    EXPECT_TRUE(user.press(inside, y));
    user.release();
    // Left of the grip lies only the background, which takes no click.
    EXPECT_FALSE(user.press(outside, y));
    user.release();
}

TEST(FilterGUI, PlacesAndSizesEveryChildAtEachScale) {
    struct Text {
        float size;
        float letterSpacing;
        bool scaled;
    };
    constexpr Text kValue{32, 2, true};
    constexpr std::optional<Text> kNone;
    // At scale 1, in the order of creation. The grip has its own rule.
    const struct {
        const char* name;
        Box base;
        std::optional<Text> text;
    } children[] = {
        {"input gain knob", {360, 100, 456, 196}, kNone},
        {"output gain knob", {360, 545, 456, 641}, kNone},
        {"input gain label", {360, 160, 450, 270}, kValue},
        {"output gain label", {360, 605, 450, 715}, kValue},
        {"cutoff knob", {90, 80, 217, 207}, kNone},
        {"cutoff label", {117, 210, 202, 242}, kValue},
        {"resonance knob", {105, 329, 201, 425}, kNone},
        {"mode switch", {225, 197, 289, 261}, kNone},
        {"stage menu", {242, 66, 274, 98}, Text{24, 1, true}},
        {"mix knob", {360, 325, 456, 421}, kNone},
        {"mix label", {360, 385, 470, 495}, kValue},
        {"input meter", {540, 140, 560, 680}, kNone},
        {"output meter", {640, 140, 660, 680}, kNone},
        {"input peak", {498, 613, 598, 653}, Text{22, 0, false}},
        {"output peak", {598, 613, 698, 653}, Text{22, 0, false}},
        {"oversampling menu", {695, 130, 720, 210}, Text{20, 2, true}},
        {"version label", {490, 75, 550, 135}, Text{20, 0, false}},
        {"notice", {50, 100, 550, 550}, kNone},
    };
    // 759 x 689 at 0.65, 0.75, 0.85, 1, 1.25 and 1.5, rounded to whole pixels.
    const GUISize sizes[] = {{493, 448}, {569, 517}, {645, 586},
                             {759, 689}, {949, 861}, {1139, 1034}};

    EditorInstance instance;
    support::EditorDriver user{instance.editor(), *instance.client};
    for (const GUISize size : sizes) {
        user.resize(size);
        user.draw();
        const auto w = static_cast<int>(size.width);
        const auto h = static_cast<int>(size.height);
        ASSERT_EQ(instance.editor().position(), (Box{0, 0, w, h}));
        const std::vector<ravok::UIElement*> made = childrenOf(instance.editor());
        ASSERT_EQ(made.size(), 19U);

        // Each corner rounded on its own, half away from zero, by the width's ratio alone.
        const float s = static_cast<float>(w) / 759.0F;
        const auto scaled = [s](int c) {
            return static_cast<int>(std::round(static_cast<float>(c) * s));
        };
        for (size_t i = 0; i < std::size(children); ++i) {
            const auto& [name, base, text] = children[i];
            const Box expected{scaled(base.minX), scaled(base.minY), scaled(base.maxX),
                               scaled(base.maxY)};
            EXPECT_EQ(made[i]->position(), expected) << name << " at " << w;
            const auto* style = dynamic_cast<const ravok::StyledText*>(made[i]);
            ASSERT_EQ(style != nullptr, text.has_value()) << name;
            if (!text) continue;
            const float factor = text->scaled ? s : 1.0F;
            EXPECT_EQ(style->textSize(), text->size * factor) << name << " at " << w;
            EXPECT_EQ(style->letterSpacing(), text->letterSpacing * factor) << name << " at " << w;
        }
        EXPECT_EQ(made[18]->position(), (Box{w - 30, h - 30, w, h})) << "grip at " << w;
    }
}

/// A widget's raw layer alone, over a plain grey of the editor's base size.
ravok::OwnedImage<ravok::RGBA8> drawnAlone(ravok::UIElement& widget) {
    ravok::OwnedImage<ravok::RGBA8> picture =
        support::filledImage<ravok::RGBA8>(759, 689, {200, 200, 200, 255});
    const Box whole{0, 0, 759, 689};
    widget.renderRaw(picture.toRef(), {&whole, 1});
    return picture;
}

/// A label of the editor's own with `text`, where `shown` is.
template <class Label>
ravok::Owned<Label> twinOf(ravok::UIElement& shown, const ravok::Font& font, const char* text,
                           float textSize) {
    auto twin = ravok::mallocNew<Label>(shown.context(), text, font, ravok::RGBA8{10, 10, 10, 255},
                                        textSize);
    twin->position(shown.position());
    return twin;
}

TEST(FilterGUI, TheVersionLabelReadsVersion2) {
    EditorInstance instance;
    support::EditorDriver user{instance.editor(), *instance.client};
    user.draw();
    ravok::UIElement& shown = *childrenOf(instance.editor())[16];

    const ravok::Font font(resources::font());
    const auto expected = twinOf<label::UILabel>(shown, font, "Version 2.0", 20.0F);
    const ravok::OwnedImage<ravok::RGBA8> picture = drawnAlone(shown);
    EXPECT_NE(support::differences(
                  picture.toRef(),
                  support::filledImage<ravok::RGBA8>(759, 689, {200, 200, 200, 255}).toRef()),
              "");
    EXPECT_EQ(support::differences(picture.toRef(), drawnAlone(*expected).toRef()), "");
}

TEST(FilterGUI, TheInputMetersShowTheInputLevelAndTheOutputMetersTheLeftOutput) {
    // Fully wet at first, so a silent input channel stays silent at the output. The input level
    // is the mean of the two magnitudes at 0 dB of input gain: 0.4 in both cases.
    const struct { float left, right; } cases[] = {{0.8F, 0.0F}, {0.0F, 0.8F}};
    const ravok::Font font(resources::font());
    for (const auto& [left, right] : cases) {
        SCOPED_TRACE(testing::Message() << "left " << left << ", right " << right);
        EditorInstance instance;
        support::EditorDriver user{instance.editor(), *instance.client};
        user.draw();
        instance.client->resetFromHost(44100, 512, 2, 2);
        for (const size_t readOut : {13, 14}) {  // before any block, the text they are made with
            ravok::UIElement& shown = *childrenOf(instance.editor())[readOut];
            const auto first = twinOf<UIPEAKClickableLabel>(shown, font, "0.0", 22.0F);
            EXPECT_EQ(support::differences(drawnAlone(shown).toRef(), drawnAlone(*first).toRef()),
                      "")
                << readOut;
        }

        constexpr int kFrames = 512;
        std::vector<float> leftIn(kFrames, left);
        std::vector<float> rightIn(kFrames, right);
        std::vector<float> leftOut(kFrames);
        std::vector<float> rightOut(kFrames);
        const std::array<const float*, 2> inputs{leftIn.data(), rightIn.data()};
        const std::array outputs{leftOut.data(), rightOut.data()};
        instance.client->processAudioFromHost(inputs, outputs, kFrames, {});

        const auto peakOf = [](const std::vector<float>& channel) {
            float peak = 0;
            for (const float sample : channel) peak = std::max(peak, std::abs(sample));
            return peak;
        };
        const float leftPeak = peakOf(leftOut);
        ASSERT_EQ(leftPeak > 0.1F, left > 0) << "the settings do not part the channels";
        ASSERT_EQ(peakOf(rightOut) > 0.1F, right > 0);
        ASSERT_LT(peakOf(left > 0 ? rightOut : leftOut), 1e-4F);  // well below the meters' floor

        // Ratios of -60 to +6 dB; the read-outs start from a held 1e-12 and print two decimals.
        const auto ratio = [](float level) {
            return std::clamp((20 * std::log10(level) + 60) / 66, 0.0F, 1.0F);
        };
        const auto text = [](float level) {
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.2f",
                          20 * std::log10(std::max(level, 1e-12F)));
            return std::string(printed);
        };
        const std::vector<ravok::UIElement*> made = childrenOf(instance.editor());
        const struct {
            const char* name;
            size_t meter, readOut;
            float level;
        } shown[] = {{"input", 11, 13, 0.4F}, {"output", 12, 14, leftPeak}};
        for (const auto& [name, meter, readOut, level] : shown) {
            EXPECT_NEAR(dynamic_cast<UILEDBargraph&>(*made[meter]).getValue(0), ratio(level), 1e-5)
                << name;
            const auto expected =
                twinOf<UIPEAKClickableLabel>(*made[readOut], font, text(level).c_str(), 22.0F);
            EXPECT_EQ(support::differences(drawnAlone(*made[readOut]).toRef(),
                                           drawnAlone(*expected).toRef()),
                      "")
                << name << " read-out, not " << text(level);
        }
    }
}

/// The editor at its base size, drawn once, with its children in the order in which it made them.
struct BaseEditor {
    BaseEditor() { user.draw(); }

    template <class Widget>
    Widget& child(size_t index) {
        return dynamic_cast<Widget&>(*childrenOf(instance.editor())[index]);
    }

    /// The child as it draws alone, and its twin, made by the test, in the child's place.
    testing::AssertionResult drawsLike(size_t index, ravok::UIElement& twin) {
        ravok::UIElement& shown = *childrenOf(instance.editor())[index];
        twin.position(shown.position());
        const std::string different =
            support::differences(drawnAlone(shown).toRef(), drawnAlone(twin).toRef());
        if (different.empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << different;
    }

    EditorInstance instance;
    support::EditorDriver user{instance.editor(), *instance.client};
    const ravok::Font font{resources::font()};
};

TEST(FilterGUI, EachValueLabelShowsItsValueAndUnit) {
    // Drawn in the editor's ink, at 32 pixels with 2 of letter spacing, like a label made here.
    BaseEditor editor;
    const struct {
        size_t child;
        ParameterIndex index;
        bool decimals;
        const char* text;
    } labels[] = {{2, kInputGain, true, "0.0 dB"},
                  {3, kOutputGain, true, "0.0 dB"},
                  {5, kCutoff, false, "12050 hz"},
                  {10, kMix, false, "100 %"}};
    for (const auto& [child, index, decimals, text] : labels) {
        EXPECT_EQ(editor.child<UIAdvParamLabel>(child).paramString().view(), text) << child;
        auto twin = ravok::mallocNew<UIAdvParamLabel>(editor.instance.editor().context(),
                                                      editor.instance.client->param(index));
        twin->font(editor.font);
        twin->showDecimals(decimals);
        twin->color({10, 10, 10, 255});
        twin->textSize(32);
        twin->letterSpacing(2);
        EXPECT_TRUE(editor.drawsLike(child, *twin)) << text;
    }
}

TEST(FilterGUI, TheMenusShowTheirChoices) {
    // Closed, a menu shows the current value's text: each value in turn.
    constexpr std::string_view kStageItems[] = {"LP24"};
    constexpr std::string_view kOversamplingItems[] = {"x0", "x2", "x4"};
    const struct {
        size_t child;
        ParameterIndex index;
        std::span<const std::string_view> items;
    } menus[] = {{8, kStage, kStageItems}, {15, kOversampling, kOversamplingItems}};
    BaseEditor editor;
    for (const auto& [child, index, items] : menus) {
        auto& param = editor.instance.client->param<ravok::IntegerParameter>(index);
        const auto& shown = editor.child<UIVerticalDropdownMenu>(child);
        for (size_t value = 0; value < items.size(); ++value) {
            param.setFromGUI(static_cast<double>(value));
            auto twin = ravok::mallocNew<UIVerticalDropdownMenu>(editor.instance.editor().context(),
                                                                 editor.font, param, items);
            twin->textSize(shown.textSize());
            EXPECT_TRUE(editor.drawsLike(child, *twin)) << items[value];
        }
    }
}

TEST(FilterGUI, TheNoticeClosesWithItsInvitationAndAnEmptyLine) {
    // Of its ten lines, the last but one asks for the click, and the last is empty.
    BaseEditor editor;
    auto twin = ravok::mallocNew<UIClickable_NagScreen>(
        editor.instance.editor().context(), editor.font,
        std::string(8, '\n') + "Click me to close this window.\n");
    ravok::UIElement& shown = *childrenOf(editor.instance.editor())[17];
    twin->position(shown.position());
    // From between lines 7 and 8, at 100 + 81 + 7.5 x 28.8, down.
    const Box below{layout::kNotice.minX, 397, layout::kNotice.maxX, layout::kNotice.maxY};
    EXPECT_EQ(support::differences(drawnAlone(shown).toRef().crop(below),
                                   drawnAlone(*twin).toRef().crop(below)),
              "");
}

TEST(FilterGUI, TheMetersSpanMinus60ToPlus6DecibelsInFourBands) {
    // Above full scale, every band is lit and the marker stands at the top.
    BaseEditor editor;
    const std::vector<float> loud(64, 4.0F);
    for (const size_t child : {11, 12}) {
        editor.child<UILEDBargraph>(child).sendLinearValueToUI(loud, 44100);
        auto twin =
            ravok::mallocNew<UILEDBargraph>(editor.instance.editor().context(), MeterRange{-60, 6},
                                            UILEDBargraph::Bands{12, 24, 36, 128});
        twin->sendLinearValueToUI(loud, 44100);
        EXPECT_TRUE(editor.drawsLike(child, *twin)) << child;
    }
}

TEST(FilterGUI, EachKnobAndTheSwitchShowTheirParameterInTheirPictures) {
    // The level strip has 101 frames, the cutoff's 101 and the resonance's 5.
    BaseEditor editor;
    ravok::Client& client = *editor.instance.client;
    const ravok::OwnedImage<ravok::RGBA8> level =
        ravok::decodeEmbeddedPicture(resources::levelKnob());
    const ravok::OwnedImage<ravok::RGBA8> cutoff =
        ravok::decodeEmbeddedPicture(resources::cutoffKnob());
    const ravok::OwnedImage<ravok::RGBA8> resonance =
        ravok::decodeEmbeddedPicture(resources::resonanceKnob());
    const struct {
        size_t child;
        ParameterIndex index;
        double value;
        const ravok::OwnedImage<ravok::RGBA8>& strip;
        int frames;
    } knobs[] = {{0, kInputGain, -6, level, 101},
                 {1, kOutputGain, 12, level, 101},
                 {4, kCutoff, 5000, cutoff, 101},
                 {6, kResonance, 3, resonance, 5},
                 {9, kMix, 40, level, 101}};
    const auto context = [&]() -> ravok::UIContext& { return editor.instance.editor().context(); };
    for (const auto& [child, index, value, strip, frames] : knobs) {
        client.param(index).setFromGUI(value);
        ravok::Owned<ravok::UIFilmstripKnob> twin;
        if (index == kResonance) {
            twin = ravok::mallocNew<ravok::UIFilmstripKnob>(
                context(), client.param<ravok::EnumParameter>(index), strip.toRef(), frames);
        } else {
            twin = ravok::mallocNew<ravok::UIFilmstripKnob>(
                context(), client.param<ravok::FloatParameter>(index), strip.toRef(), frames);
        }
        EXPECT_TRUE(editor.drawsLike(child, *twin)) << "knob " << child;
    }

    const ravok::OwnedImage<ravok::RGBA8> on = ravok::decodeEmbeddedPicture(resources::switchOn());
    const ravok::OwnedImage<ravok::RGBA8> off =
        ravok::decodeEmbeddedPicture(resources::switchOff());
    auto& mode = client.param<ravok::BoolParameter>(kMode);
    for (const bool state : {false, true}) {
        mode.setFromGUI(state);
        auto twin =
            ravok::mallocNew<ravok::UIImageSwitch>(context(), mode, on.toRef(), off.toRef());
        EXPECT_TRUE(editor.drawsLike(7, *twin)) << "mode " << state;
    }
}

INSTANTIATE_TEST_SUITE_P(, FilterGUITest,
                         testing::Values(GUISize{759, 689}, GUISize{493, 448}, GUISize{1139, 1034}),
                         [](const testing::TestParamInfo<GUISize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace plugin
