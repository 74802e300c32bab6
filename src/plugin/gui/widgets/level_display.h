#pragma once

#include <span>

#include "plugin/gui/widgets/flat_display.h"

namespace plugin {

/// Two bars that rise from the bottom, on a scale from -100 to +6 dB. The solid one stands at a
/// fixed share (5.6 %) of the window's newest value; a faint one reaches higher by the window's
/// standard deviation.
class UILevelDisplay final : public UIFlatDisplay {
public:
    UILevelDisplay(ravok::UIContext& context, ravok::RGBA8 color)
        : UIFlatDisplay(context), barColor(color) {}

    /// Of the solid bar. For any thread.
    ravok::AtomicRGBA8 barColor;

    /// Audio thread: one level, in dB, for each sample.
    void push(std::span<const float> levels, float sampleRate) { levels_.push(levels, sampleRate); }

    void reflow() override;
    void onAnimate(double dt, double time) override;

private:
    static constexpr int kWindowLength = 256;

    void drawShapes(ravok::Canvas& canvas) override;
    void drawBar(ravok::Canvas& canvas, float dB, ravok::RGBA8 color) const;

    SignalWindow<kWindowLength> levels_;
    float margin_ = 0.0F;
};

}  // namespace plugin
