#pragma once

#include <atomic>
#include <span>

#include "plugin/gui/widgets/flat_display.h"

namespace plugin {

/// A disc in the middle of its box, as tall as the box. Any thread may set an LED's public fields.
class UIRoundLED : public UIFlatDisplay {
public:
    using UIFlatDisplay::UIFlatDisplay;

private:
    void drawShapes(ravok::Canvas& canvas) final;
    virtual ravok::RGBA8 colorForThisDraw() = 0;
};

/// A grey LED that lights for one frame at a time.
class UIFlashingLED : public UIRoundLED {
public:
    using UIRoundLED::UIRoundLED;

    /// Each draw clears it, so set it again for every frame in which the LED is to stay lit.
    std::atomic<bool> lit = false;
    /// From 0, a transparent green, to 255, an opaque red.
    std::atomic<float> level = 255.0F;

    void onAnimate(double /*dt*/, double /*time*/) override {
        setDirtyWhole(ravok::UILayer::rawLayer);
    }

private:
    ravok::RGBA8 colorForThisDraw() override;
};

class UILedInputDisplay final : public UIFlashingLED {
public:
    using UIFlashingLED::UIFlashingLED;
};

class UILedOutputDisplay final : public UIFlashingLED {
public:
    using UIFlashingLED::UIFlashingLED;
};

/// A red LED that follows `brightness` for as long as a signal arrives.
class UILedBassDisplay final : public UIRoundLED {
public:
    using UIRoundLED::UIRoundLED;

    /// The opacity, from 0 to 1.
    std::atomic<float> brightness = 1.0F;

    /// Audio thread. The signal only causes redraws; it is not drawn.
    void push(std::span<const float> signal, float sampleRate) { signal_.push(signal, sampleRate); }

    void onAnimate(double dt, double /*time*/) override {
        if (signal_.advance(dt)) setDirtyWhole(ravok::UILayer::rawLayer);
    }

private:
    static constexpr int kWindowLength = 512;

    ravok::RGBA8 colorForThisDraw() override;

    SignalWindow<kWindowLength> signal_;
};

}  // namespace plugin
