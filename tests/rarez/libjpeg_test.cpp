// Against libjpeg, on files that its own tools wrote.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/libjpeg_rival.h"
#include "support/pictures.h"

namespace rarez {
namespace {

using support::Bytes;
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
    for (const char* name : {"h2v1", "h1v2", "h2v1_progressive"}) {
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

TEST(Libjpeg, ProgressiveFilesGiveThePixelsOfTheirSequentialOriginals) {
    for (const auto& [progressive, sequential] : {std::pair{"gray_progressive", "gray"},
                                                  {"h1v1_progressive", "h1v1"},
                                                  {"h2v1_progressive", "h2v1"},
                                                  {"h2v2_progressive_restart", "h2v2"}}) {
        const Image ours = support::loadPicture(fixture(progressive));
        EXPECT_EQ(ours.errorMessage, nullptr) << progressive;
        EXPECT_TRUE(pixelsOf(ours) == pixelsOf(support::loadPicture(fixture(sequential))))
            << progressive;
    }
}

}  // namespace
}  // namespace rarez
