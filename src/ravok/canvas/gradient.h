#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ravok/core/vec.h"
#include "ravok/graphics/color.h"

namespace ravok {

/// Colour stops along a ramp from 0 to 1, and the table through which paints sample them.
class Gradient {
public:
    /// Stops may come in any order. The position is clamped to 0 .. 1, with NaN as 0.
    void addStop(float position, RGBA8 color);

    /// Removes every stop.
    void reset();

    size_t length() const { return stops_.size(); }
    bool hasChanged() const { return changed_; }
    bool isOpaque() const { return opaque_; }

    /// The ramp in 32 to 1024 steps; rebuilt here when the stops have changed.
    std::span<const RGBA8> getLookup();
    int32_t lutLength() { return static_cast<int32_t>(getLookup().size()); }

private:
    struct ColorStop {
        RGBA8 color;
        float position;
    };

    size_t neededLookupLength() const;
    void fillLookup();

    Vec<ColorStop> stops_;  ///< By position; those at the same position in the order they came.
    Vec<RGBA8> lookup_;
    bool changed_ = true;
    bool opaque_ = true;
};

}  // namespace ravok
