// Against libjpeg, on files that its own tools wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/libjpeg_rival.h"
#include "support/pictures.h"
#include "support/plain_idct.h"

namespace rarez {
namespace {

using support::Bytes;
using support::FileCoefficients;
using support::pixelsOf;
using support::Upsampling;

Bytes fixture(const std::string& name) {
    return support::readBytes(RAVOK_TEST_DIR "/fixtures/jpeg/" + name + ".jpg");
}

int largestDifference(const Bytes& a, const Bytes& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

/// Peak signal-to-noise ratio in dB, for 8-bit samples.
double psnr(const Bytes& a, const Bytes& b) {
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) squares += (a[i] - b[i]) * (a[i] - b[i]);
    return 10 * std::log10(255.0 * 255.0 * double(a.size()) / std::max(squares, 1e-9));
}

struct Decodings {
    Image ours;
    Image theirs;
};

Decodings decodeBoth(const std::string& name, Upsampling upsampling) {
    const Bytes file = fixture(name);
    Decodings decodings{support::loadPicture(file), support::libjpegDecode(file, upsampling)};
    EXPECT_EQ(decodings.ours.errorMessage, nullptr) << name;
    EXPECT_EQ(decodings.ours.type, decodings.theirs.type) << name;
    EXPECT_EQ(decodings.ours.width, decodings.theirs.width) << name;
    EXPECT_EQ(decodings.ours.height, decodings.theirs.height) << name;
    return decodings;
}

// The two transforms round between their passes in the other order (rows first here, columns
// first there), which moves a sample by at most one. In colour, one step of luma and one of
// chroma (weighed 1.772 at most) move a channel by at most two.
constexpr int kGrayTolerance = 1;
constexpr int kColourTolerance = 2;

TEST(Libjpeg, FullResolutionFilesAgreeWithinTheRoundingOfTheTransform) {
    for (const auto& [name, tolerance] : {std::pair{"gray", kGrayTolerance},
                                          {"gray_progressive", kGrayTolerance},
                                          {"h1v1", kColourTolerance},
                                          {"h1v1_q100", kColourTolerance},
                                          {"h1v1_progressive", kColourTolerance}}) {
        const Decodings decodings = decodeBoth(name, Upsampling::smooth);
        EXPECT_LE(largestDifference(pixelsOf(decodings.ours), pixelsOf(decodings.theirs)),
                  tolerance)
            << name;
    }
}

TEST(Libjpeg, RepeatedChromaAgreesWithinTheRoundingOfTheTransform) {
    for (const char* name : {"h2v1", "h1v2", "h2v1_progressive", "h2v1_17x27"}) {
        const Decodings decodings = decodeBoth(name, Upsampling::repeated);
        EXPECT_LE(largestDifference(pixelsOf(decodings.ours), pixelsOf(decodings.theirs)),
                  kColourTolerance)
            << name;
    }
}

// Chroma upsampling differs by design: repeated, or in the DCT domain for 2x2, here; interpolated
// there. The picture's dotted square, a chroma pattern of period 3, is the worst of it.
constexpr double kSubsampledPsnr = 30;

TEST(Libjpeg, SubsampledFilesStayCloseToSmoothUpsampling) {
    for (const char* name : {"h2v1", "h1v2", "h2v2", "h2v2_restart", "h2v2_progressive_restart"}) {
        const Decodings decodings = decodeBoth(name, Upsampling::smooth);
        EXPECT_GE(psnr(pixelsOf(decodings.ours), pixelsOf(decodings.theirs)), kSubsampledPsnr)
            << name;
    }
}

// Among them sizes whose chroma ends in a block that holds a single column or row of samples, which
// the component's own scans must still visit, and DC terms refined from bit 2 down over two scans.
TEST(Libjpeg, ProgressiveFilesGiveThePixelsOfTheirSequentialOriginals) {
    for (const auto& [progressive, sequential] : {std::pair{"gray_progressive", "gray"},
                                                  {"h1v1_progressive", "h1v1"},
                                                  {"h2v1_progressive", "h2v1"},
                                                  {"h2v2_progressive_restart", "h2v2"},
                                                  {"h2v2_33x33_progressive", "h2v2_33x33"},
                                                  {"h2v2_17x49_progressive", "h2v2_17x49"},
                                                  {"h2v1_17x27_progressive", "h2v1_17x27"},
                                                  {"h2v2_dc_refined", "h2v2"}}) {
        const Image ours = support::loadPicture(fixture(progressive));
        EXPECT_EQ(ours.errorMessage, nullptr) << progressive;
        EXPECT_TRUE(pixelsOf(ours) == pixelsOf(support::loadPicture(fixture(sequential))))
            << progressive;
    }
}

/// The R, G, B pixels of a colour file sampled 2x2, from the coefficients that libjpeg reads out
/// of it and the decoder's arithmetic written out plainly: each luma block through the fixed-point
/// transform, each chroma block upsampled in the DCT domain, then JFIF's YCbCr in 16-bit fixed
/// point.
Bytes plainDecodingOf2x2(const Bytes& file) {
    const FileCoefficients coefficients = support::libjpegCoefficients(file);
    EXPECT_EQ(coefficients.components.size(), 3U);
    EXPECT_EQ(coefficients.components[0].horizontalSampling, 2);
    EXPECT_EQ(coefficients.components[0].verticalSampling, 2);
    // Every plane at full resolution, over whole MCUs of 16 x 16 pixels.
    const int planeWidth = coefficients.components[1].blocksAcross * 16;
    const int planeHeight = coefficients.components[1].blocksDown * 16;
    std::array<Bytes, 3> planes;
    for (Bytes& plane : planes) plane.resize(size_t(planeWidth) * planeHeight);
    const auto place = [&](Bytes& plane, const auto& samples, int left, int top) {
        for (int i = 0; i < 64; ++i) {
            plane[size_t(top + i / 8) * planeWidth + left + i % 8] = samples[i];
        }
    };
    for (int c = 0; c < 3; ++c) {
        const support::ComponentCoefficients& component = coefficients.components[c];
        for (int y = 0; y < component.blocksDown; ++y) {
            for (int x = 0; x < component.blocksAcross; ++x) {
                if (c == 0) {
                    place(planes[0], support::plainIntegerSamples(component.block(x, y)), 8 * x,
                          8 * y);
                    continue;
                }
                const std::array<uint8_t, 256> quadrants =
                    support::plainIntegerUpsampledSamples(component.block(x, y));
                for (int q = 0; q < 4; ++q) {
                    place(planes[c], std::span(quadrants).subspan(64 * q, 64), 16 * x + 8 * (q % 2),
                          16 * y + 8 * (q / 2));
                }
            }
        }
    }
    const auto clamp = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
    Bytes pixels;
    for (int y = 0; y < coefficients.height; ++y) {
        for (int x = 0; x < coefficients.width; ++x) {
            const size_t i = size_t(y) * planeWidth + x;
            const int luma = planes[0][i];
            const int cb = planes[1][i] - 128;
            const int cr = planes[2][i] - 128;
            pixels.push_back(clamp(luma + ((91881 * cr + 32768) >> 16)));
            pixels.push_back(clamp(luma + ((-46802 * cr - 22554 * cb + 32768) >> 16)));
            pixels.push_back(clamp(luma + ((116130 * cb + 32768) >> 16)));
        }
    }
    return pixels;
}

TEST(Libjpeg, TwoByTwoChromaIsUpsampledInTheDctDomainExactly) {
    for (const char* name : {"h2v2", "h2v2_q100", "h2v2_restart", "h2v2_progressive_restart",
                             "h2v2_33x33", "h2v2_17x49"}) {
        const Bytes file = fixture(name);
        EXPECT_TRUE(pixelsOf(support::loadPicture(file)) == plainDecodingOf2x2(file)) << name;
    }
}

// Its smooth bands end in runs of 33 to 852 empty blocks, in first scans and in refinements.
TEST(Libjpeg, EndOfBandRunsOfDozensOfBlocksSkipThemAll) {
    const Bytes file = fixture("h2v2_progressive_large");
    EXPECT_TRUE(pixelsOf(support::loadPicture(file)) == plainDecodingOf2x2(file));
}

}  // namespace
}  // namespace rarez
