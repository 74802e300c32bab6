#pragma once

#include <span>
#include <string_view>

#include "plugin/gui/widgets/label.h"
#include "plugin/gui/widgets/led_bargraph.h"
#include "plugin/gui/widgets/menu.h"
#include "plugin/gui/widgets/notice_panel.h"
#include "plugin/gui/widgets/param_label.h"
#include "plugin/gui/widgets/peak_label.h"
#include "ravok/client/client.h"
#include "ravok/flatwidgets/flat_background_gui.h"
#include "ravok/flatwidgets/flat_knob.h"
#include "ravok/flatwidgets/flat_switch.h"
#include "ravok/flatwidgets/window_resizer.h"
#include "ravok/graphics/font.h"

namespace plugin {

/// The filter's editor. It lives as long as the plug-in, so a dismissed notice and the held peaks
/// outlast its window.
class RavokFilterGUI : public ravok::FlatBackgroundGUI {
public:
    /// `client` has the parameters of plugin/parameters/parameter_index.h.
    explicit RavokFilterGUI(const ravok::Client& client);

    void reflow() override;

    // For the audio thread, at any time: these neither allocate nor wait for a draw.

    void sendinputBargraphLinearValueToUI(std::span<const float> samples, float sampleRate) {
        inputMeter_.sendLinearValueToUI(samples, sampleRate);
    }
    void sendoutputBargraphLinearValueToUI(std::span<const float> samples, float sampleRate) {
        outputMeter_.sendLinearValueToUI(samples, sampleRate);
    }
    void sendAudioInputSignalLevelToUI(std::span<const float> samples) {
        inputPeak_.sendPEAKbuffer(samples);
    }
    void sendAudioOutputSignalLevelToUI(std::span<const float> samples) {
        outputPeak_.sendPEAKbuffer(samples);
    }

private:
    using Picture = ravok::OwnedImage<ravok::RGBA8>;
    enum class Decimals { hidden, shown };

    ravok::UIFilmstripKnob& addKnob(ravok::FloatParameter& param, const Picture& strip);
    UIAdvParamLabel& addValueLabel(ravok::Parameter& param, Decimals decimals);
    UIVerticalDropdownMenu& addMenu(ravok::IntegerParameter& param,
                                    std::span<const std::string_view> items);
    UILEDBargraph& addMeter();
    UIPEAKClickableLabel& addPeakReadOut();

    // The widgets borrow these, and do not touch them as they are destroyed.
    const ravok::Font font_;
    const Picture levelStrip_;
    const Picture resonanceStrip_;
    const Picture cutoffStrip_;
    const Picture switchOn_;
    const Picture switchOff_;

    // The children, which the element tree owns. They are made, and drawn, in this order.
    ravok::UIFilmstripKnob& inputGainKnob_;
    ravok::UIFilmstripKnob& outputGainKnob_;
    UIAdvParamLabel& inputGainLabel_;
    UIAdvParamLabel& outputGainLabel_;
    ravok::UIFilmstripKnob& cutoffKnob_;
    UIAdvParamLabel& cutoffLabel_;
    ravok::UIFilmstripKnob& resonanceKnob_;
    ravok::UIImageSwitch& modeSwitch_;
    UIVerticalDropdownMenu& stageMenu_;
    ravok::UIFilmstripKnob& mixKnob_;
    UIAdvParamLabel& mixLabel_;
    UILEDBargraph& inputMeter_;
    UILEDBargraph& outputMeter_;
    UIPEAKClickableLabel& inputPeak_;
    UIPEAKClickableLabel& outputPeak_;
    UIVerticalDropdownMenu& oversamplingMenu_;
    label::UILabel& versionLabel_;
    UIClickable_NagScreen& notice_;
    ravok::UIWindowResizer& resizer_;
};

}  // namespace plugin
