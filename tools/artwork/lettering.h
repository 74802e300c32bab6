#pragma once

#include <string_view>

#include "artwork/painter.h"

namespace artwork {

enum class Weight { semibold, bold };
enum class Align { left, centre, right };

struct Type {
    Weight weight;
    float capHeight;  ///< In whole pixels, so that the tops and feet of capitals are both sharp.
    float tracking;   ///< Extra space between letters.
};

inline constexpr Type kSectionTitle{Weight::bold, 9.0F, 3.4F};
inline constexpr Type kCaption{Weight::bold, 10.0F, 1.3F};
inline constexpr Type kLegend{Weight::bold, 8.0F, 0.8F};
inline constexpr Type kNumeral{Weight::semibold, 8.0F, 0.2F};

/// The box of a line of text at `anchor`, from the top of its capitals to its baseline.
Rect textBounds(std::string_view text, const Type& type, Point anchor, Align align = Align::centre);

/// Prints a line with its capitals centred on the height of `anchor`, and returns its box.
Rect print(Painter& painter, std::string_view text, const Type& type, const Color& color,
           Point anchor, Align align = Align::centre);

}  // namespace artwork
