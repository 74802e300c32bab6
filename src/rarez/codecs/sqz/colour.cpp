// Turns the reconstructed planes into 8-bit grey or RGB.

#include "rarez/codecs/sqz/colour.h"

#include <algorithm>
#include <array>

#include "rarez/arithmetic.h"

namespace rarez::sqz {
namespace {

/// 1.0 in the fixed point of the Oklab conversion.
constexpr int64_t kOne = 65536;

uint8_t encodeSrgb(int64_t linear) {
    if (linear <= 0) return 0;
    if (linear >= kOne - 1) return 255;
    // Between the entries of the table, straight-line interpolation.
    const int64_t t = 511 * linear;
    const auto i = size_t(t >> 16);
    const int64_t f = t & 0xFFFF;
    const int low = SQZ_linear_to_sRGB[i];
    const int high = SQZ_linear_to_sRGB[i + 1];
    return uint8_t(low + (((high - low) * f) >> 16));
}

}  // namespace

constinit const std::array<uint8_t, 512> SQZ_linear_to_sRGB = {
    0,   6,   13,  18,  22,  25,  28,  31,  34,  36,  38,  40,  42,  44,  46,  48,  50,  51,  53,
    54,  56,  57,  59,  60,  61,  62,  64,  65,  66,  67,  69,  70,  71,  72,  73,  74,  75,  76,
    77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  86,  87,  88,  89,  90,  91,  91,  92,  93,
    94,  95,  95,  96,  97,  98,  98,  99,  100, 101, 101, 102, 103, 103, 104, 105, 106, 106, 107,
    108, 108, 109, 110, 110, 111, 111, 112, 113, 113, 114, 115, 115, 116, 116, 117, 118, 118, 119,
    119, 120, 121, 121, 122, 122, 123, 123, 124, 125, 125, 126, 126, 127, 127, 128, 128, 129, 129,
    130, 130, 131, 132, 132, 133, 133, 134, 134, 135, 135, 136, 136, 137, 137, 138, 138, 139, 139,
    140, 140, 140, 141, 141, 142, 142, 143, 143, 144, 144, 145, 145, 146, 146, 147, 147, 147, 148,
    148, 149, 149, 150, 150, 151, 151, 151, 152, 152, 153, 153, 154, 154, 154, 155, 155, 156, 156,
    156, 157, 157, 158, 158, 159, 159, 159, 160, 160, 161, 161, 161, 162, 162, 163, 163, 163, 164,
    164, 165, 165, 165, 166, 166, 166, 167, 167, 168, 168, 168, 169, 169, 169, 170, 170, 171, 171,
    171, 172, 172, 172, 173, 173, 174, 174, 174, 175, 175, 175, 176, 176, 176, 177, 177, 177, 178,
    178, 179, 179, 179, 180, 180, 180, 181, 181, 181, 182, 182, 182, 183, 183, 183, 184, 184, 184,
    185, 185, 185, 186, 186, 186, 187, 187, 187, 188, 188, 188, 189, 189, 189, 190, 190, 190, 191,
    191, 191, 192, 192, 192, 193, 193, 193, 193, 194, 194, 194, 195, 195, 195, 196, 196, 196, 197,
    197, 197, 198, 198, 198, 198, 199, 199, 199, 200, 200, 200, 201, 201, 201, 201, 202, 202, 202,
    203, 203, 203, 204, 204, 204, 204, 205, 205, 205, 206, 206, 206, 206, 207, 207, 207, 208, 208,
    208, 208, 209, 209, 209, 210, 210, 210, 210, 211, 211, 211, 212, 212, 212, 212, 213, 213, 213,
    214, 214, 214, 214, 215, 215, 215, 215, 216, 216, 216, 217, 217, 217, 217, 218, 218, 218, 218,
    219, 219, 219, 220, 220, 220, 220, 221, 221, 221, 221, 222, 222, 222, 222, 223, 223, 223, 224,
    224, 224, 224, 225, 225, 225, 225, 226, 226, 226, 226, 227, 227, 227, 227, 228, 228, 228, 228,
    229, 229, 229, 229, 230, 230, 230, 230, 231, 231, 231, 231, 232, 232, 232, 232, 233, 233, 233,
    233, 234, 234, 234, 234, 235, 235, 235, 235, 236, 236, 236, 236, 237, 237, 237, 237, 238, 238,
    238, 238, 239, 239, 239, 239, 239, 240, 240, 240, 240, 241, 241, 241, 241, 242, 242, 242, 242,
    243, 243, 243, 243, 243, 244, 244, 244, 244, 245, 245, 245, 245, 246, 246, 246, 246, 246, 247,
    247, 247, 247, 248, 248, 248, 248, 249, 249, 249, 249, 249, 250, 250, 250, 250, 251, 251, 251,
    251, 251, 252, 252, 252, 252, 253, 253, 253, 253, 253, 254, 254, 254, 254, 255, 255, 255,
};

std::array<uint8_t, 3> SQZ_color_process_ycocg_r(int16_t p0, int16_t p1, int16_t p2) {
    const auto luma = int16_t(p0 + 128);
    const int16_t co = p1;
    const int16_t cg = p2;
    const auto t = int16_t(luma - (cg >> 1));
    const auto green = int16_t(t + cg);
    const auto blue = int16_t(t - (co >> 1));
    const auto red = int16_t(blue + co);
    return {clampByte(red), clampByte(green), clampByte(blue)};
}

std::array<uint8_t, 3> SQZ_color_process_oklab(int16_t p0, int16_t p1, int16_t p2) {
    // Oklab to LMS, cubed, and LMS to linear sRGB, with the published matrices in fixed point.
    const int64_t lightness = 16 * int64_t(int16_t(p0 + 2048));
    const int64_t a = p1;
    const int64_t b = p2;
    const int64_t l1 = lightness + ((25974 * a + 14143 * b) >> 12);
    const int64_t m1 = lightness + ((-6918 * a - 4185 * b) >> 12);
    const int64_t s1 = lightness + ((-5864 * a - 84638 * b) >> 12);
    const int64_t l = (l1 * l1 * l1) >> 32;
    const int64_t m = (m1 * m1 * m1) >> 32;
    const int64_t s = (s1 * s1 * s1) >> 32;
    return {encodeSrgb((267169 * l - 216771 * m + 15137 * s) >> 16),
            encodeSrgb((-83127 * l + 171030 * m - 22368 * s) >> 16),
            encodeSrgb((-275 * l - 46099 * m + 111909 * s) >> 16)};
}

std::array<uint8_t, 3> SQZ_color_process_logl1(int16_t p0, int16_t p1, int16_t p2) {
    // In 32-bit arithmetic, which wraps for planes far outside their range.
    const auto c = uint32_t(int16_t(p0 + 221));
    const auto a = uint32_t(p1);
    const auto b = uint32_t(p2);
    const auto mix = [&](uint32_t kc, uint32_t ka, uint32_t kb) {
        return clampByte(int32_t(kc * c + ka * a + kb * b) >> 16);
    };
    return {mix(33779, uint32_t(-52830), 19051), mix(41184, 8188, uint32_t(-50317)),
            mix(38182, 37906, 37420)};
}

void SQZ_color_process(ColourMode mode, const int16_t* planes, size_t planeSize, size_t width,
                       size_t height, uint8_t* destination, size_t pitch) {
    for (size_t y = 0; y < height; ++y) {
        const int16_t* p0 = planes + y * width;
        uint8_t* out = destination + y * pitch;
        if (mode == ColourMode::grey) {
            for (size_t x = 0; x < width; ++x) out[x] = clampByte(p0[x] + 128);
            continue;
        }
        const int16_t* p1 = p0 + planeSize;
        const int16_t* p2 = p1 + planeSize;
        const auto convert = mode == ColourMode::ycocgR  ? SQZ_color_process_ycocg_r
                             : mode == ColourMode::oklab ? SQZ_color_process_oklab
                                                         : SQZ_color_process_logl1;
        for (size_t x = 0; x < width; ++x, out += 3) {
            const std::array<uint8_t, 3> rgb = convert(p0[x], p1[x], p2[x]);
            std::copy(rgb.begin(), rgb.end(), out);
        }
    }
}

}  // namespace rarez::sqz
