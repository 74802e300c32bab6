#pragma once

#include <string_view>

#include "artwork/materials.h"
#include "artwork/painter.h"
#include "ravok/client/client.h"

// The sections of the front panel. Names and scales come from the plug-in's own description and
// parameters, so that the print cannot disagree with them.

namespace artwork {

// The three columns that the sections stand in, and the lines that they share.

inline constexpr float kMargin = 12.0F;
inline constexpr float kLeftColumnEnd = 318.0F;
inline constexpr float kMiddleColumnStart = 334.0F;
inline constexpr float kMiddleColumnEnd = 476.0F;
inline constexpr float kRightColumnStart = 492.0F;
inline constexpr float kTitleY = 29.5F;
inline constexpr float kLowerRuleY = 484.0F;

void paintFilterSection(Painter& painter, const ravok::Client& client);
void paintLevelSection(Painter& painter, const ravok::Client& client);
void paintMeterSection(Painter& painter);
void paintSignalPath(Painter& painter);
void paintBrand(Painter& painter, const ravok::PluginInfo& info);

// What the sections have in common.

/// A dark plate let into the faceplate.
void insetPlate(Painter& painter, const Shape& outline);

/// A hairline that covers exactly one row of pixels.
void rule(Painter& painter, float left, float right, float y, const Color& color);

/// A title, and a rule from it to `right`.
void sectionTitle(Painter& painter, std::string_view title, const Ink& ink, Point left,
                  float right);

/// The socket under the first row of a drop-down menu, with an arrow if there is a choice.
Rect menuSocket(Painter& painter, const ravok::Box& menu, int32_t rows);

}  // namespace artwork
