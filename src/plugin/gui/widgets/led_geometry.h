#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Which level lights which LED of a bar graph, and where that LED is. The meter draws by this, and
// tools/artwork prints the scales beside it by the same.

namespace plugin {

inline constexpr int32_t kMaxLEDs = 128;

/// Maps levels to ratios: 0 is the bottom of the meter and 1 its top.
struct MeterRange {
    /// Below this level the meter is stretched, so that a quiet signal still shows.
    static constexpr float kKneeDb = -30.0F;

    float minDb = 0.0F;
    float maxDb = 0.0F;

    /// Linear in dB, and clamped. A level that is not a number gives 0.
    constexpr float ratio(float dB) const {
        return std::min(std::max(0.0F, (dB - minDb) / (maxDb - minDb)), 1.0F);
    }

    /// Below the knee k, a ratio r becomes k (r / k)^exponent.
    float stretch(float r, float exponent) const {
        const float knee = ratio(kKneeDb);
        return r < knee ? knee * std::pow(r / knee, exponent) : r;
    }

    /// How high a column is lit at the ratio `r`.
    float litRatio(float r) const { return stretch(r, 0.8F); }
};

/// The rectangles of a two-column bar graph, in the coordinates of its element.
class LEDGeometry {
public:
    struct Rect {
        float x, y, width, height;
    };

    // The top margin is the horizontal one, which leaves the foot of the box free for a read-out.
    constexpr LEDGeometry(float width, float height)
        : margin_(kMargin * width),
          pitch_((height - 2.0F * kMargin * height) / kMaxLEDs),
          columnWidth_((width - 2.0F * margin_) / 2.0F) {}

    /// LED 0 is at the top. It begins to glow once the lit ratio passes this.
    static constexpr float threshold(int32_t led) { return 1.0F - led / kLastLED; }

    /// Lit LEDs stand apart; unlit ones overlap into one dark column.
    constexpr Rect led(int32_t column, int32_t index, bool lit) const {
        return {left(column) - kInset * columnWidth_, ledTop(static_cast<float>(index)),
                kLEDWidth * columnWidth_, (lit ? kLitHeight : kUnlitHeight) * pitch_};
    }

    constexpr Rect peakMarker(int32_t column, float ratio) const {
        return {left(column) + kInset * columnWidth_ - 1.0F,
                margin_ + ((1.0F - ratio) * kLastLED + kMarkerOffset) * pitch_,
                kLEDWidth * columnWidth_, kMarkerHeight * pitch_};
    }

    /// The middle of the LED whose threshold is `litRatio`: where a scale mark for it belongs.
    constexpr float markY(float litRatio) const {
        return ledTop((1.0F - litRatio) * kLastLED) + 0.5F * kLitHeight * pitch_;
    }

private:
    static constexpr float kLastLED = kMaxLEDs - 1;
    static constexpr float kMargin = 0.06F;

    // In column widths.
    static constexpr float kInset = 0.075F;
    static constexpr float kLEDWidth = 0.85F;

    // In pitches.
    static constexpr float kLEDOffset = 0.225F;
    static constexpr float kLitHeight = 0.55F;
    static constexpr float kUnlitHeight = 1.2F;
    static constexpr float kMarkerOffset = -0.03F;
    static constexpr float kMarkerHeight = 0.144F;

    constexpr float left(int32_t column) const {
        return margin_ + (column + 2.0F * kInset) * columnWidth_;
    }
    constexpr float ledTop(float index) const { return margin_ + (index + kLEDOffset) * pitch_; }

    float margin_;
    float pitch_;
    float columnWidth_;
};

}  // namespace plugin
