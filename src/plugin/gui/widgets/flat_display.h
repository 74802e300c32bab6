#pragma once

// What the round LEDs and the level display stand on.

#include <array>
#include <cstdint>
#include <span>

#include "ravok/core/timed_fifo.h"
#include "ravok/gui/element.h"
#include "ravok/gui/element_canvas.h"

namespace plugin {

/// An animated display that draws shapes into the raw layer, and levels the PBR ground beneath.
class UIFlatDisplay : public ravok::UIElement {
public:
    explicit UIFlatDisplay(ravok::UIContext& context)
        : UIElement(context, ravok::flagRaw | ravok::flagPBR | ravok::flagAnimated) {}

    void onDrawRaw(ravok::ImageRef<ravok::RGBA8> rawMap,
                   std::span<const ravok::Box> dirtyRects) override {
        canvas_.draw(rawMap, dirtyRects, [this](ravok::Canvas& canvas) { drawShapes(canvas); });
    }

    void onDrawPBR(ravok::ImageRef<ravok::RGBA8> /*diffuseMap*/,
                   ravok::ImageRef<ravok::L16> depthMap,
                   ravok::ImageRef<ravok::RGBA8> /*materialMap*/,
                   std::span<const ravok::Box> dirtyRects) override {
        for (const ravok::Box& dirty : dirtyRects) depthMap.crop(dirty).fillAll(kDefaultDepth);
    }

private:
    /// Called once for each draw, however many rectangles are dirty.
    virtual void drawShapes(ravok::Canvas& canvas) = 0;

    ravok::ElementCanvas canvas_;
};

/// A window of `Length` values that slides, in real time, over a signal from the audio thread.
template <int Length>
class SignalWindow {
public:
    /// One value in so many is kept: about 1400 a second at 44.1 kHz.
    static constexpr uint32_t kStride = 32;

    /// Audio thread; neither allocates nor waits.
    void push(std::span<const float> signal, float sampleRate) {
        fifo_.pushData(signal, sampleRate);
    }

    /// The thread that animates. False when nothing has arrived, which leaves the values alone.
    bool advance(double seconds) {
        return fifo_.readOldestDataAndDropSome(values_, seconds, Length) > 0;
    }

    /// Oldest first. Those that no read has reached yet are 0.
    const std::array<float, Length>& values() const { return values_; }

private:
    /// Small, because whatever piles up while the editor is closed is shown late afterwards.
    static constexpr uint32_t kCapacity = 2 * Length;

    ravok::TimedFIFO<float> fifo_{kCapacity, kStride};
    std::array<float, Length> values_{};
};

}  // namespace plugin
