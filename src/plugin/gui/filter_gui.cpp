#include "plugin/gui/filter_gui.h"

#include <cmath>
#include <cstdint>

#include "plugin/gui/layout.h"
#include "plugin/gui/resources.h"
#include "plugin/parameters/parameter_index.h"

namespace plugin {
namespace {

using namespace ravok;

constexpr RGBA8 kTextColor{10, 10, 10, 255};
constexpr RGBA8 kGripIdleColor{250, 250, 250, 96};
constexpr RGBA8 kGripHoveredColor{70, 70, 70, 96};

/// At scale 1; `reflow` scales these texts with their boxes.
struct TextMetrics {
    float size;
    float letterSpacing;
};
constexpr TextMetrics kValueText{32.0F, 2.0F};
constexpr TextMetrics kStageText{24.0F, 1.0F};
constexpr TextMetrics kOversamplingText{20.0F, 2.0F};

// These keep their size at every scale, as long as they fit.
constexpr float kPeakTextSize = 22.0F;
constexpr float kVersionTextSize = 20.0F;

constexpr UILEDBargraph::Bands kMeterBands{
    .redEnd = 12, .orangeEnd = 24, .yellowEnd = 36, .numLEDs = kMaxLEDs};

constexpr std::string_view kStageItems[] = {"LP24"};
constexpr std::string_view kOversamplingItems[] = {"x0", "x2", "x4"};
constexpr std::string_view kVersionText = "Version 2.0";
constexpr std::string_view kNoticeText =
    "Ravok-Filter-Free by Oskelin\n"
    "\n"
    "Drag a knob up or down to turn it.\n"
    "Double-click to reset.\n"
    "\n\n\n\n"
    "Click me to close this window.\n";

/// Each corner is rounded on its own, so boxes that touch at one scale touch at all.
Box scaled(const Box& box, float scale) {
    const auto edge = [scale](int32_t at) { return static_cast<int32_t>(std::round(at * scale)); };
    return {edge(box.minX), edge(box.minY), edge(box.maxX), edge(box.maxY)};
}

}  // namespace

RavokFilterGUI::RavokFilterGUI(const Client& client)
    : FlatBackgroundGUI(
          SizeConstraints::discreteScales({layout::kWidth, layout::kHeight}, layout::kScales),
          resources::background()),
      font_(resources::font()),
      levelStrip_(decodeEmbeddedPicture(resources::levelKnob())),
      resonanceStrip_(decodeEmbeddedPicture(resources::resonanceKnob())),
      cutoffStrip_(decodeEmbeddedPicture(resources::cutoffKnob())),
      switchOn_(decodeEmbeddedPicture(resources::switchOn())),
      switchOff_(decodeEmbeddedPicture(resources::switchOff())),
      inputGainKnob_(addKnob(client.param<FloatParameter>(kInputGain), levelStrip_)),
      outputGainKnob_(addKnob(client.param<FloatParameter>(kOutputGain), levelStrip_)),
      inputGainLabel_(addValueLabel(client.param(kInputGain), Decimals::shown)),
      outputGainLabel_(addValueLabel(client.param(kOutputGain), Decimals::shown)),
      cutoffKnob_(addKnob(client.param<FloatParameter>(kCutoff), cutoffStrip_)),
      cutoffLabel_(addValueLabel(client.param(kCutoff), Decimals::hidden)),
      resonanceKnob_(emplaceChild<UIFilmstripKnob>(client.param<EnumParameter>(kResonance),
                                                   resonanceStrip_.toRef(),
                                                   layout::kResonanceFrames)),
      modeSwitch_(emplaceChild<UIImageSwitch>(client.param<BoolParameter>(kMode), switchOn_.toRef(),
                                              switchOff_.toRef())),
      stageMenu_(addMenu(client.param<IntegerParameter>(kStage), kStageItems)),
      mixKnob_(addKnob(client.param<FloatParameter>(kMix), levelStrip_)),
      mixLabel_(addValueLabel(client.param(kMix), Decimals::hidden)),
      inputMeter_(addMeter()),
      outputMeter_(addMeter()),
      inputPeak_(addPeakReadOut()),
      outputPeak_(addPeakReadOut()),
      oversamplingMenu_(addMenu(client.param<IntegerParameter>(kOversampling), kOversamplingItems)),
      versionLabel_(
          emplaceChild<label::UILabel>(kVersionText, font_, kTextColor, kVersionTextSize)),
      notice_(emplaceChild<UIClickable_NagScreen>(font_, kNoticeText)),
      resizer_(emplaceChild<UIWindowResizer>()) {
    // Nothing that the compositor lights reaches the screen, so it needs no room around a change.
    setUpdateMargin(0);
    resizer_.idleColor = kGripIdleColor;
    resizer_.hoveredColor = kGripHoveredColor;
}

UIFilmstripKnob& RavokFilterGUI::addKnob(FloatParameter& param, const Picture& strip) {
    return emplaceChild<UIFilmstripKnob>(param, strip.toRef(), layout::kKnobFrames);
}

UIAdvParamLabel& RavokFilterGUI::addValueLabel(Parameter& param, Decimals decimals) {
    auto& label = emplaceChild<UIAdvParamLabel>(param);
    label.font(font_);
    label.showDecimals(decimals == Decimals::shown);
    label.color(kTextColor);
    return label;
}

UIVerticalDropdownMenu& RavokFilterGUI::addMenu(IntegerParameter& param,
                                                std::span<const std::string_view> items) {
    return emplaceChild<UIVerticalDropdownMenu>(font_, param, items);
}

UILEDBargraph& RavokFilterGUI::addMeter() {
    return emplaceChild<UILEDBargraph>(MeterRange{layout::kMeterMinDb, layout::kMeterMaxDb},
                                       kMeterBands);
}

UIPEAKClickableLabel& RavokFilterGUI::addPeakReadOut() {
    return emplaceChild<UIPEAKClickableLabel>("0.0", font_, kTextColor, kPeakTextSize);
}

void RavokFilterGUI::reflow() {
    const float scale = static_cast<float>(width()) / context().getDefaultUIWidth();
    const auto place = [scale](UIElement& child, const Box& box) {
        child.position(scaled(box, scale));
    };
    const auto placeText = [&](auto& child, const Box& box, const TextMetrics& text) {
        place(child, box);
        child.textSize(text.size * scale);
        child.letterSpacing(text.letterSpacing * scale);
    };

    place(modeSwitch_, layout::kModeSwitch);
    place(cutoffKnob_, layout::kCutoffKnob);
    placeText(cutoffLabel_, layout::kCutoffLabel, kValueText);
    placeText(stageMenu_, layout::kStageMenu, kStageText);
    place(resonanceKnob_, layout::kResonanceKnob);
    place(inputGainKnob_, layout::kInputGainKnob);
    placeText(inputGainLabel_, layout::kInputGainLabel, kValueText);
    place(outputGainKnob_, layout::kOutputGainKnob);
    placeText(outputGainLabel_, layout::kOutputGainLabel, kValueText);
    place(mixKnob_, layout::kMixKnob);
    placeText(mixLabel_, layout::kMixLabel, kValueText);
    place(inputMeter_, layout::kInputMeter);
    place(outputMeter_, layout::kOutputMeter);
    place(inputPeak_, layout::kInputPeak);
    place(outputPeak_, layout::kOutputPeak);
    place(notice_, layout::kNotice);
    placeText(oversamplingMenu_, layout::kOversamplingMenu, kOversamplingText);
    place(versionLabel_, layout::kVersionLabel);
    resizer_.position(
        {width() - layout::kGripSize, height() - layout::kGripSize, width(), height()});
}

}  // namespace plugin
