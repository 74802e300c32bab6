#pragma once

// Writes small TrueType files, for the features that the editor's font does not have.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace support {

using FontData = std::vector<uint8_t>;

/// Big-endian 16-bit values, signed or not.
FontData words(std::initializer_list<int> values);
/// Big-endian 32-bit values.
FontData longs(std::initializer_list<size_t> values);
FontData join(std::initializer_list<FontData> pieces);

struct GlyphPoint {
    int x;
    int y;
    bool onCurve = true;
};
using Contour = std::vector<GlyphPoint>;

/// Clockwise, as filled contours run.
Contour rectangleContour(int minX, int minY, int maxX, int maxY);

FontData simpleGlyph(const std::vector<Contour>& contours);
/// Takes the component records; its box is left at zero.
FontData compositeGlyph(const FontData& components);

/// A cmap table with one encoding record.
FontData cmapTable(const FontData& subtable, int platform = 3, int encoding = 1);

/// 100 units from descender to ascender, so a font size of 100 makes one unit one pixel.
struct SmallFont {
    static constexpr int kAscent = 80;
    static constexpr int kDescent = -20;

    std::vector<FontData> glyphs = {{}};  ///< Unless `cmap` is changed, "a" is glyph 1, and so on.
    std::vector<int> advances = {10};
    bool longOffsets = false;
    /// Added to the tables that the fields above make, or put in their place. Empty drops one.
    std::map<std::string, FontData> tables = {};

    /// The font as it would stand at byte `offset` of a file.
    FontData build(size_t offset = 0) const;
};

}  // namespace support
