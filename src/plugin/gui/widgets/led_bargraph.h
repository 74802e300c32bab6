#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

#include "plugin/gui/widgets/led_geometry.h"
#include "ravok/core/timed_fifo.h"
#include "ravok/gui/element.h"
#include "ravok/gui/element_canvas.h"

namespace plugin {

/// A level meter of two LED columns, each with a peak marker that falls slowly.
///
/// The audio thread sets the values and raises the peaks; it neither allocates nor waits here.
/// The animation lowers the peaks. When both touch a peak at once, it may lag by one tick.
class UILEDBargraph final : public ravok::UIElement {
public:
    static constexpr int32_t kColumns = 2;

    /// Where each colour ends, in LEDs from the top. White follows yellow, down to `numLEDs`.
    struct Bands {
        int32_t redEnd;
        int32_t orangeEnd;
        int32_t yellowEnd;
        int32_t numLEDs;  ///< At most `kMaxLEDs`.
    };

    UILEDBargraph(ravok::UIContext& context, MeterRange range, Bands bands);

    /// The ratio that a column shows.
    float getValue(int32_t column) const { return columns_[column].value; }

    // For the audio thread.

    /// Both columns show the block's largest magnitude.
    void sendLinearValueToUI(std::span<const float> samples, float sampleRate);
    /// Both columns show the first sample, taken as a level in dB.
    void sendValueToUI(std::span<const float> samples, float sampleRate);
    /// Both columns show this linear level.
    void setValues(float level);
    void setValuesinDb(const std::array<float, kColumns>& dbValues);

    // Conversions. The first stretches the ratio below the knee, and the second does so twice.

    float levelToRatio(float dB) const;
    float levelToVisualRatio(float dB) const;
    float ratioToLevel(float ratio) const;

    void onAnimate(double dt, double time) override;
    void onDrawRaw(ravok::ImageRef<ravok::RGBA8> rawMap,
                   std::span<const ravok::Box> dirtyRects) override;

private:
    static constexpr uint32_t kFifoCapacity = 4096;
    static constexpr uint32_t kFifoStride = 512;
    static constexpr int kReadLength = 2048;

    struct Column {
        std::atomic<float> value = 0.0F;
        std::atomic<float> peak = 0.0F;
    };

    void pushMagnitudes(std::span<const float> samples, float sampleRate);
    void drawLEDs(ravok::Canvas& canvas, const LEDGeometry& geometry, int32_t column) const;

    const MeterRange range_;
    const Bands bands_;
    std::array<Column, kColumns> columns_;
    ravok::ElementCanvas canvas_;

    /// Only tells the animation that audio is running: what it carries is not drawn.
    ravok::TimedFIFO<float> fifo_{kFifoCapacity, kFifoStride};
    std::array<float, kReadLength> readBuffer_{};
};

}  // namespace plugin
