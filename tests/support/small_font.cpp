#include "support/small_font.h"

#include <algorithm>

namespace support {
namespace {

void append(FontData& data, const FontData& more) {
    for (const uint8_t byte : more) data.push_back(byte);
}

std::map<std::string, FontData> tablesOf(const SmallFont& font) {
    FontData glyf;
    FontData loca(font.longOffsets ? 4 : 2);
    for (const FontData& glyph : font.glyphs) {
        append(glyf, glyph);
        if (glyf.size() % 2 != 0) glyf.push_back(0);
        append(loca, font.longOffsets ? longs({glyf.size()}) : words({int(glyf.size() / 2)}));
    }
    append(glyf, words({0}));  // keeps the table in a font without outlines

    FontData hmtx;
    for (const int advance : font.advances) append(hmtx, words({advance, 0}));
    FontData letters = words({6, 62, 0, 'a', 26});
    for (int glyph = 1; glyph <= 26; ++glyph) append(letters, words({glyph}));

    std::map<std::string, FontData> tables = {
        {"cmap", cmapTable(letters)},
        {"glyf", glyf},
        {"head", join({FontData(50), words({font.longOffsets, 0})})},
        {"hhea", join({words({1, 0, SmallFont::kAscent, SmallFont::kDescent}), FontData(26),
                       words({int(font.advances.size())})})},
        {"hmtx", hmtx},
        {"loca", loca},
        {"maxp", words({0, 0x5000, int(font.glyphs.size())})},
    };
    for (const auto& [name, table] : font.tables) tables[name] = table;
    std::erase_if(tables, [](const auto& entry) { return entry.second.empty(); });
    return tables;
}

}  // namespace

FontData words(std::initializer_list<int> values) {
    FontData data;
    for (const int value : values) append(data, {uint8_t(value >> 8), uint8_t(value)});
    return data;
}

FontData longs(std::initializer_list<size_t> values) {
    FontData data;
    for (const size_t value : values) append(data, words({int(value >> 16), int(value)}));
    return data;
}

FontData join(std::initializer_list<FontData> pieces) {
    FontData data;
    for (const FontData& piece : pieces) append(data, piece);
    return data;
}

Contour rectangleContour(int minX, int minY, int maxX, int maxY) {
    return {{minX, minY}, {minX, maxY}, {maxX, maxY}, {maxX, minY}};
}

FontData simpleGlyph(const std::vector<Contour>& contours) {
    GlyphPoint low = contours[0][0];
    GlyphPoint high = low;
    GlyphPoint pen{0, 0};
    FontData ends, flags, xs, ys;
    for (const Contour& contour : contours) {
        for (const GlyphPoint& point : contour) {
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
            flags.push_back(point.onCurve);
            append(xs, words({point.x - pen.x}));
            append(ys, words({point.y - pen.y}));
            pen = point;
        }
        append(ends, words({int(flags.size()) - 1}));
    }
    const FontData header = words({int(contours.size()), low.x, low.y, high.x, high.y});
    const FontData instructions = words({2, 0xFFFF});
    return join({header, ends, instructions, flags, xs, ys});
}

FontData compositeGlyph(const FontData& components) {
    return join({words({-1, 0, 0, 0, 0}), components});
}

FontData cmapTable(const FontData& subtable, int platform, int encoding) {
    return join({words({0, 1, platform, encoding}), longs({12}), subtable});
}

FontData SmallFont::build(size_t offset) const {
    const std::map<std::string, FontData> all = tablesOf(*this);
    FontData directory = words({1, 0, int(all.size()), 0, 0, 0});
    const size_t start = offset + directory.size() + 16 * all.size();
    FontData contents;
    for (const auto& [name, table] : all) {
        append(directory, FontData(name.begin(), name.end()));
        append(directory, longs({0, start + contents.size(), table.size()}));
        append(contents, table);
    }
    return join({directory, contents});
}

}  // namespace support
