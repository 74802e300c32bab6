#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ravok/gui/element.h"

namespace ravok {

/// Recolours whatever lies beneath it in the raw layer, through a lookup table per channel made
/// from lift, gamma, gain and contrast. It takes no mouse input: clicks go to what lies behind.
/// Until a setter is called it changes nothing.
class UIColorCorrection : public UIElement {
public:
    /// The settings of one channel. Lift raises the dark end (0 becomes lift x gain), gain scales,
    /// gamma bends, and contrast blends towards an S-curve.
    struct Grade {
        float lift = 0;
        float gamma = 1;
        float gain = 1;
        float contrast = 0;
    };

    /// Rows red, green and blue; each row lift, gamma, gain and contrast.
    using Matrix = std::array<std::array<float, 4>, 3>;

    explicit UIColorCorrection(UIContext& context);

    virtual void setLiftGammaGainContrast(float lift, float gamma, float gain, float contrast);
    /// Without contrast.
    virtual void setLiftGammaGainRGB(float liftR, float gammaR, float gainR, float liftG,
                                     float gammaG, float gainG, float liftB, float gammaB,
                                     float gainB);
    virtual void setLiftGammaGainContrastRGB(float liftR, float gammaR, float gainR,
                                             float contrastR, float liftG, float gammaG,
                                             float gainG, float contrastG, float liftB,
                                             float gammaB, float gainB, float contrastB);
    virtual void setLiftGammaGainContrastRGB(const Matrix& grades);

    /// The table of one channel: red 0, green 1, blue 2.
    std::span<const uint8_t, 256> table(int channel) const {
        return std::span<const uint8_t, 256>(table_.data() + 256 * channel, 256);
    }

    bool contains(int, int) const override { return false; }
    void onDrawRaw(ImageRef<RGBA8> rawMap, std::span<const Box> dirtyRects) override;

private:
    void setGrades(const std::array<Grade, 3>& grades);

    /// Red, green and blue, one after another.
    std::array<uint8_t, 3 * 256> table_{};
};

}  // namespace ravok
