#include "ravok/graphics/truetype.h"

#include <algorithm>
#include <string_view>

// Plain numbers are byte offsets in the file format; each field is named where it is read.

namespace ravok {
namespace {

constexpr uint32_t kVersion1 = 0x00010000;
constexpr uint32_t kVersion2 = 0x00020000;

enum class MapFormat : uint16_t {
    bytes = 0,
    mixedWidth = 2,
    segments = 4,
    trimmedTable = 6,
    groups = 12,
    manyToOneGroups = 13,
};

constexpr uint32_t tag(const char (&name)[5]) {
    uint32_t value = 0;
    for (const char letter : std::string_view(name, 4)) value = value << 8 | letter;
    return value;
}

/// The first of `count` records in ascending order whose key is not below `key`, or `count`.
template <class KeyAt>
size_t lowerBound(size_t count, uint32_t key, KeyAt keyAt) {
    size_t first = 0;
    while (count > 0) {
        const size_t half = count / 2;
        if (keyAt(first + half) < key) first += count - half;
        count = half;
    }
    return first;
}

/// Runs to the end of the file, as some fonts understate their tables' lengths. Empty if absent.
ttf_bytes findTable(ttf_bytes file, uint32_t fontStart, const char (&name)[5]) {
    constexpr size_t kHeaderSize = 12;
    constexpr size_t kRecordSize = 16;
    const ttf_bytes directory = file.from(fontStart);
    const size_t numTables = directory.u16(4);
    for (size_t i = 0; i < numTables; ++i) {
        const ttf_bytes record = directory.from(kHeaderSize + i * kRecordSize);
        const uint32_t offset = record.u32(8);
        if (record.u32(0) == tag(name)) return file.from(offset);
    }
    return {};
}

/// The last subtable that maps Unicode for the Windows platform.
ttf_bytes findIndexMap(ttf_bytes cmap) {
    constexpr size_t kHeaderSize = 4;
    constexpr size_t kRecordSize = 8;
    constexpr uint16_t kWindows = 3;
    constexpr uint16_t kUnicodeBmp = 1;
    constexpr uint16_t kUnicodeFull = 10;
    ttf_bytes map;
    const size_t numTables = cmap.u16(2);
    for (size_t i = 0; i < numTables; ++i) {
        const ttf_bytes record = cmap.from(kHeaderSize + i * kRecordSize);
        const uint16_t platform = record.u16(0);
        const uint16_t encoding = record.u16(2);
        if (platform == kWindows && (encoding == kUnicodeBmp || encoding == kUnicodeFull)) {
            map = cmap.from(record.u32(4));
        }
    }
    return map;
}

uint32_t findInBytes(ttf_bytes map, uint32_t code) {
    const size_t length = map.u16(2);
    const ttf_bytes glyphIds = map.from(0, length).from(6);
    return glyphIds.u8(code);
}

uint32_t findInSegments(ttf_bytes map, uint32_t code) {
    const size_t segCount = map.u16(6) / 2;
    const ttf_bytes endCodes = map.from(14);
    const ttf_bytes startCodes = endCodes.from(2 * segCount + 2);
    const ttf_bytes idDeltas = startCodes.from(2 * segCount);
    const ttf_bytes idRangeOffsets = idDeltas.from(2 * segCount);

    const size_t segment =
        lowerBound(segCount, code, [&](size_t i) { return endCodes.u16(2 * i); });
    const size_t entry = 2 * segment;
    const uint32_t startCode = startCodes.u16(entry);
    if (segment == segCount || code < startCode) return 0;

    uint32_t glyph = code;
    // A range offset counts from the place where it is stored.
    if (const size_t rangeOffset = idRangeOffsets.u16(entry)) {
        glyph = idRangeOffsets.u16(entry + rangeOffset + 2 * (code - startCode));
        if (glyph == 0) return 0;
    }
    return static_cast<uint16_t>(glyph + idDeltas.u16(entry));
}

uint32_t findInTrimmedTable(ttf_bytes map, uint32_t code) {
    const uint32_t firstCode = map.u16(6);
    const size_t entryCount = map.u16(8);
    const ttf_bytes glyphIds = map.from(10, 2 * entryCount);
    return code < firstCode ? 0 : glyphIds.u16(2 * size_t{code - firstCode});
}

uint32_t findInGroups(ttf_bytes map, uint32_t code, bool manyToOne) {
    constexpr size_t kGroupSize = 12;
    const size_t numGroups = map.u32(12);
    const ttf_bytes groups = map.from(16);
    const auto endCode = [&](size_t i) { return groups.u32(i * kGroupSize + 4); };

    const size_t group = lowerBound(numGroups, code, endCode);
    const uint32_t startCode = groups.u32(group * kGroupSize);
    const uint32_t startGlyph = groups.u32(group * kGroupSize + 8);
    if (group == numGroups || code < startCode) return 0;
    return manyToOne ? startGlyph : startGlyph + (code - startCode);
}

}  // namespace

std::optional<uint32_t> ttf_GetFontOffsetForIndex(std::span<const uint8_t> data, uint32_t index) {
    const ttf_bytes file(data);
    switch (file.u32(0)) {
        case kVersion1:
        case tag("1\0\0\0"):
        case tag("typ1"):
        case tag("OTTO"): return index == 0 ? std::optional(0U) : std::nullopt;
        case tag("ttcf"): {
            const uint32_t version = file.u32(4);
            const uint32_t numFonts = file.u32(8);
            if ((version != kVersion1 && version != kVersion2) || index >= numFonts) break;
            return file.from(12).u32(4 * size_t{index});
        }
        default: break;
    }
    return std::nullopt;
}

std::optional<ttf_fontinfo> ttf_InitFont(std::span<const uint8_t> data, uint32_t offset) {
    const auto table = [&](const char(&name)[5]) {
        return findTable(ttf_bytes(data), offset, name);
    };
    const ttf_bytes head = table("head");
    const ttf_bytes maxp = table("maxp");
    const ttf_fontinfo info{
        .loca = table("loca"),
        .glyf = table("glyf"),
        .hhea = table("hhea"),
        .hmtx = table("hmtx"),
        .kern = table("kern"),
        .indexMap = findIndexMap(table("cmap")),
        .numGlyphs = maxp.empty() ? uint16_t{UINT16_MAX} : maxp.u16(4),
        .indexToLocFormat = head.u16(50),
    };
    for (const ttf_bytes& required :
         {head, info.loca, info.glyf, info.hhea, info.hmtx, info.indexMap}) {
        if (required.empty()) return std::nullopt;
    }
    if (MapFormat{info.indexMap.u16(0)} == MapFormat::mixedWidth) return std::nullopt;
    return info;
}

uint32_t ttf_FindGlyphIndex(const ttf_fontinfo& info, char32_t codepoint) {
    const ttf_bytes map = info.indexMap;
    switch (MapFormat{map.u16(0)}) {
        case MapFormat::bytes: return findInBytes(map, codepoint);
        case MapFormat::segments: return findInSegments(map, codepoint);
        case MapFormat::trimmedTable: return findInTrimmedTable(map, codepoint);
        case MapFormat::groups: return findInGroups(map, codepoint, /*manyToOne=*/false);
        case MapFormat::manyToOneGroups: return findInGroups(map, codepoint, /*manyToOne=*/true);
        default: return 0;
    }
}

ttf_vmetrics ttf_GetFontVMetrics(const ttf_fontinfo& info) {
    return {.ascent = info.hhea.i16(4), .descent = info.hhea.i16(6), .lineGap = info.hhea.i16(8)};
}

int32_t ttf_GetGlyphAdvance(const ttf_fontinfo& info, uint32_t glyph) {
    constexpr size_t kMetricSize = 4;
    const uint32_t numberOfHMetrics = info.hhea.u16(34);
    // The glyphs after the last entry share its advance.
    return info.hmtx.i16(kMetricSize * std::min(glyph, numberOfHMetrics - 1));
}

int32_t ttf_GetCodepointKernAdvance(const ttf_fontinfo& info, char32_t left, char32_t right) {
    constexpr uint16_t kHorizontalPairs = 1;
    constexpr size_t kPairSize = 6;
    const uint16_t numTables = info.kern.u16(2);
    const uint16_t coverage = info.kern.u16(8);
    if (numTables == 0 || coverage != kHorizontalPairs) return 0;

    const size_t numPairs = info.kern.u16(10);
    const ttf_bytes pairs = info.kern.from(18);
    const auto keyAt = [&](size_t i) { return pairs.u32(i * kPairSize); };
    const uint32_t key = ttf_FindGlyphIndex(info, left) << 16 | ttf_FindGlyphIndex(info, right);
    const size_t pair = lowerBound(numPairs, key, keyAt);
    return pair < numPairs && keyAt(pair) == key ? pairs.i16(pair * kPairSize + 4) : 0;
}

ttf_bytes ttf_GetGlyphData(const ttf_fontinfo& info, uint32_t glyph) {
    if (glyph >= info.numGlyphs || info.indexToLocFormat > 1) return {};
    const auto location = [&info](size_t i) -> size_t {
        return info.indexToLocFormat == 0 ? 2U * info.loca.u16(2 * i) : info.loca.u32(4 * i);
    };
    return info.glyf.from(0, location(glyph + 1)).from(location(glyph));
}

std::optional<Box> ttf_GetGlyphBox(const ttf_fontinfo& info, uint32_t glyph) {
    const ttf_bytes data = ttf_GetGlyphData(info, glyph);
    if (data.empty()) return std::nullopt;
    return Box{.minX = data.i16(2), .minY = data.i16(4), .maxX = data.i16(6), .maxY = data.i16(8)};
}

}  // namespace ravok
