#pragma once

#include <cstdint>

#include "artwork/shapes.h"
#include "ravok/graphics/image.h"
#include "ravok/math/box.h"

namespace artwork {

using Picture = ravok::OwnedImage<ravok::RGBA8>;

/// The round, opaque part of a knob's picture: a dark dish that holds the value arc and the knob.
struct Dial {
    Point centre;
    float radius = 0.0F;

    /// Where the pointer stands at a normalised value.
    static float angleAt(float value);
};

Dial cutoffDial();
Dial resonanceDial();

/// The dial of one of the three knobs in the middle column, which share a strip.
Dial levelDial(const ravok::Box& knob);

/// `frames` square frames of `side` pixels, from the lowest value at the top to the highest.
Picture drawKnobStrip(const ravok::Box& knob, const Dial& dial, int32_t side, int32_t frames);

/// A toggle switch whose lever points up when it is on.
Picture drawSwitch(bool on);

}  // namespace artwork
