#include "support/freetype_font.h"

#include FT_OUTLINE_H

#include <cmath>
#include <stdexcept>
#include <string>

namespace support {
namespace {

void check(FT_Error error) {
    if (error != 0) throw std::runtime_error("FreeType error " + std::to_string(error));
}

}  // namespace

FreeTypeFont::FreeTypeFont(std::span<const uint8_t> data) {
    check(FT_Init_FreeType(&library_));
    check(FT_New_Memory_Face(library_, data.data(), std::ssize(data), 0, &face_));
}

FreeTypeFont::~FreeTypeFont() {
    FT_Done_FreeType(library_);
}

std::vector<char32_t> FreeTypeFont::characters() const {
    std::vector<char32_t> codes;
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(face_, &glyph); glyph != 0;
         code = FT_Get_Next_Char(face_, code, &glyph)) {
        codes.push_back(code);
    }
    return codes;
}

FT_GlyphSlot FreeTypeFont::load(uint32_t glyph, FT_Int32 flags) {
    check(FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | flags));
    return face_->glyph;
}

void FreeTypeFont::render(ravok::ImageRef<ravok::L8> bitmap, const ravok::Box& box, uint32_t glyph,
                          const ravok::ttf_placement& placement) {
    // FreeType wants 64ths of a pixel, upward from the bitmap's bottom left corner.
    FT_Outline& outline = load(glyph)->outline;
    for (FT_Vector& point : std::span(outline.points, outline.n_points)) {
        point.x = std::lround(64 * (point.x * placement.scaleX + placement.shiftX - box.minX));
        point.y = std::lround(64 * (point.y * placement.scaleY - placement.shiftY + box.maxY));
    }
    bitmap.fillAll({0});
    FT_Bitmap target{};
    target.rows = bitmap.h;
    target.width = bitmap.w;
    target.pitch = static_cast<int>(bitmap.pitch);
    target.buffer = reinterpret_cast<unsigned char*>(bitmap.pixels);
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    check(FT_Outline_Get_Bitmap(library_, &outline, &target));
}

}  // namespace support
