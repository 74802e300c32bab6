#pragma once

#include "artwork/painter.h"
#include "artwork/shapes.h"

// The palette and the lighting that all pictures share: one lamp, above and a little to the left.

namespace artwork {

inline constexpr Color kBlack = rgb(0x000000);
inline constexpr Color kWhite = rgb(0xFFFFFF);
inline constexpr Color kAmber = rgb(0xFFA22E);
inline constexpr Color kSignalRed = rgb(0xC8402A);
inline constexpr Color kAluminium = rgb(0xD9D8D4);

/// The colours to print in on one kind of ground.
struct Ink {
    Color strong;  ///< Captions.
    Color quiet;   ///< Scales and legends.
    Color rule;    ///< Dividing lines.
    Color accent;
};

inline constexpr Ink kOnFaceplate{rgb(0x1E1D1B), rgb(0x4B4740), rgb(0x1E1D1B, 0.28F),
                                  rgb(0xB5341F)};
inline constexpr Ink kOnGraphite{rgb(0xF2EDE2), rgb(0xB9B6AE), rgb(0xF2EDE2, 0.2F), kAmber};

/// Where a shadow falls, for each unit of height.
inline constexpr Point kShadowDirection{0.35F, 0.94F};

/// Polished metal whose surface leans by `tilt`: the x and y of its unit normal.
Color metal(const Color& tint, Point tilt);

/// Metal with concentric tool marks, which spread the lamp into two opposite fans.
Paint spunMetal(const Color& tint, Point centre);

/// A plate brushed from left to right, shading from `top` to `bottom` over `area`. `grain` is the
/// strength of the streaks and of the sheen across the plate.
Paint brushedPlate(const Rect& area, const Color& top, const Color& bottom, float grain);

Paint verticalGradient(const Rect& area, const Color& top, const Color& bottom);

/// The shadow of `shape` when it stands `height` above what is painted so far.
void castShadow(Painter& painter, const Shape& shape, float height, float strength);

/// Lights the edge of a raised `shape`; a negative `strength` makes it the edge of a hollow.
void bevel(Painter& painter, const Shape& shape, float width, float strength);

/// Sinks `shape` into the surface, `depth` deep, down to a floor of `paint`.
void recess(Painter& painter, const Shape& shape, const Paint& paint, float depth);

/// A back-lit window, the light ground for a black read-out.
void displayWindow(Painter& painter, const Rect& window);

/// A black socket screw, turned by `angle`.
void screw(Painter& painter, Point centre, float angle);

}  // namespace artwork
