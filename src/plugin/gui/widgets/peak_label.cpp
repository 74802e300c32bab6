#include "plugin/gui/widgets/peak_label.h"

#include <algorithm>
#include <array>

#include "plugin/gui/widgets/levels.h"
#include "ravok/client/text.h"

namespace plugin {

using namespace ravok;

std::optional<float> UIPEAKClickableLabel::HeldMaximum::offer(float peak) {
    const bool wasShown = shown_.exchange(true);
    const float held = held_;
    if (peak < held) return wasShown ? std::nullopt : std::optional(held);
    held_ = peak;
    return peak;
}

void UIPEAKClickableLabel::HeldMaximum::reset(float floor) {
    held_ = floor;
    shown_ = false;
}

void UIPEAKClickableLabel::sendPEAKbuffer(std::span<const float> samples) {
    if (const auto peak = peak_.offer(peakMagnitude(samples))) showDecibels(toDecibels(*peak));
}

void UIPEAKClickableLabel::sendPEAKbufferinDB(std::span<const float> samples) {
    float highest = 0.0F;
    for (const float sample : samples) highest = std::max(highest, sample);
    if (const auto dB = peakDb_.offer(toDecibels(highest))) showDecibels(*dB);
}

void UIPEAKClickableLabel::showDecibels(float dB) {
    constexpr RGBA8 kReportedColor{180, 180, 80, 255};
    std::array<char, 16> text{};
    printFixed(dB, /*decimals=*/2, text);
    sendTextToUI(text.data(), kReportedColor);
}

void UIPEAKClickableLabel::sendTextToUI(std::string_view text, RGBA8 color) {
    setColor(color);
    setText(text);
    setDirtyWhole();
}

Click UIPEAKClickableLabel::onMouseClick(int /*x*/, int /*y*/, MouseButton /*button*/,
                                         bool isDoubleClick, MouseState state) {
    if (isDoubleClick || state.altPressed) {
        peak_.reset(0.0F);
        peakDb_.reset(kFloorDb);
        setDirtyWhole();
    }
    return Click::notTaken;
}

}  // namespace plugin
