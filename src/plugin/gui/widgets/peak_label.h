#pragma once

#include <atomic>
#include <optional>
#include <span>
#include <string_view>

#include "plugin/gui/widgets/label.h"

namespace plugin {

/// Shows, in dB, the highest level that a signal has reached since the user last reset it with a
/// double click or an Alt click. The `send...` calls are for the audio thread, and do not allocate.
class UIPEAKClickableLabel final : public label::UILabel {
public:
    using UILabel::UILabel;

    /// Holds the largest magnitude. Samples that are not numbers are ignored.
    void sendPEAKbuffer(std::span<const float> samples);
    /// Holds a maximum of its own, in dB, which only positive samples raise.
    void sendPEAKbufferinDB(std::span<const float> samples);
    void sendTextToUI(std::string_view text, ravok::RGBA8 color);

    /// Only kept: the read-out always has two decimals.
    void showDecimals(bool decimals) { decimals_ = decimals; }

    ravok::Click onMouseClick(int x, int y, ravok::MouseButton button, bool isDoubleClick,
                              ravok::MouseState state) override;

private:
    /// The audio thread offers, and the thread that handles input resets. A reset that meets an
    /// offer may be overwritten by it.
    class HeldMaximum {
    public:
        explicit HeldMaximum(float floor) : held_(floor) {}

        /// What to show now: nothing while the text is current and `peak` stays below the maximum.
        std::optional<float> offer(float peak);
        void reset(float floor);

    private:
        std::atomic<float> held_;
        std::atomic<bool> shown_ = false;
    };

    static constexpr float kInitialPeak = 1e-12F;
    static constexpr float kFloorDb = -119.0F;

    void showDecibels(float dB);

    bool decimals_ = true;
    HeldMaximum peak_{kInitialPeak};
    HeldMaximum peakDb_{kFloorDb};
};

}  // namespace plugin
