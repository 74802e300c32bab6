// Each loader under a heap that refuses one allocation, for every allocation that a load makes:
// the record ends failed and empty, with the reason that the failing step gives, and (as the
// sanitizer's leak check sees) nothing of the load is left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rarez/codecs/sqz/sqz.h"
#include "support/allocation_counter.h"
#include "support/pictures.h"
#include "support/qoix_encoder.h"
#include "support/sqz_encoder.h"

namespace rarez {
namespace {

using support::Bytes;
using support::join;
using support::loadPicture;
using support::pixelsOf;

Bytes jpeg(const std::string& name) {
    return support::readBytes(RAVOK_TEST_DIR "/fixtures/jpeg/" + name + ".jpg");
}

/// The file with an Exif segment at `offset`: a little-endian TIFF header whose first directory
/// lies at offset 0, which the decoder reads into a buffer of its own.
Bytes withExif(const Bytes& file, size_t offset) {
    const Bytes segment = {0xFF, 0xE1, 0,   16, 'E', 'x', 'i', 'f', 0,
                           0,    'I',  'I', 42, 0,   0,   0,   0,   0};
    const auto at = file.begin() + ptrdiff_t(offset);
    return join({Bytes(file.begin(), at), segment, Bytes(at, file.end())});
}

/// Where the marker of the `n`th scan (from 1) begins.
size_t startOfScan(const Bytes& file, int n) {
    const Bytes marker = {0xFF, 0xDA};
    auto at = file.begin();
    for (int i = 0; i < n; ++i) at = std::search(at + 1, file.end(), marker.begin(), marker.end());
    return size_t(at - file.begin());
}

Bytes qoix(support::QoixHeader header, bool wrapped = false) {
    header.width = 7;
    header.height = 5;
    const int maximum = header.bitDepth == 8 ? 255 : 1023;
    std::vector<uint16_t> samples;
    for (uint32_t i = 0; i < header.width * header.height * header.channels; ++i) {
        samples.push_back(uint16_t(i * 37 % (maximum + 1)));
    }
    const Bytes file = support::encodeQoix(header, samples);
    return wrapped ? support::wrapInLz4(file) : file;
}

Bytes sqz(const support::SqzSettings& settings) {
    const Bytes rgba = pixelsOf(support::photograph(int(settings.width), int(settings.height)));
    const size_t channels = settings.colourMode == sqz::ColourMode::grey ? 1 : 3;
    Bytes pixels;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        pixels.insert(pixels.end(), rgba.begin() + ptrdiff_t(i),
                      rgba.begin() + ptrdiff_t(i + channels));
    }
    return support::encodeSqz(settings, pixels);
}

/// `count` allocations in a row whose refusal gives `message`.
struct Step {
    const char* message;
    size_t count;
};

constexpr const char* kFile = "Allocation failure while decoding image";
constexpr const char* kDecoder = "Image decoding failed";
constexpr const char* kSqzDecoder = "I/O failure while decoding image";
constexpr const char* kConversion = "Out of memory";

TEST(Loaders, FailCleanlyWhereverTheHeapRefuses) {
    using sqz::ColourMode;
    using sqz::ScanOrder;
    const struct {
        const char* name;
        Bytes file;
        int flags;
        std::vector<Step> steps;
    } cases[] = {
        // The JPEG decoder reads the stream as it goes; it makes one MCU row of samples, one MCU
        // of coefficients, for a progressive frame the coefficients of each component, and then
        // the pixels.
        {"baseline 4:2:0 JPEG", jpeg("h2v2"), kLoadRgba8, {{kDecoder, 3}}},
        {"baseline 4:2:2 JPEG, converted",
         jpeg("h2v1"),
         loadForce16Bit,
         {{kDecoder, 3}, {kConversion, 1}}},
        {"progressive JPEG", jpeg("h1v1_progressive"), 0, {{kDecoder, 2 + 3 + 1}}},
        {"progressive 4:2:0 JPEG with restarts",
         jpeg("h2v2_progressive_restart"),
         kLoadRgba8,
         {{kDecoder, 2 + 3 + 1}}},
        {"progressive grey JPEG", jpeg("gray_progressive"), 0, {{kDecoder, 2 + 1 + 1}}},
        {"JPEG with Exif", withExif(jpeg("h1v1"), 2), 0, {{kDecoder, 1 + 3}}},
        {"JPEG with Exif after its scan",
         withExif(jpeg("h1v1"), jpeg("h1v1").size() - 2),
         0,
         {{kDecoder, 3 + 1}}},
        {"progressive JPEG with Exif between scans",
         withExif(jpeg("h1v1_progressive"), startOfScan(jpeg("h1v1_progressive"), 3)),
         0,
         {{kDecoder, 2 + 3 + 1 + 1}}},
        // The others copy the whole file first. The QOI decoder then makes the pixels.
        {"QOI",
         support::readBytes(RAVOK_TEST_DIR "/fixtures/qoi/alpha_rgba.qoi"),
         0,
         {{kFile, 1}, {kDecoder, 1}}},
        {"QOI, converted",
         support::readBytes(RAVOK_TEST_DIR "/fixtures/qoi/testsrc_rgb.qoi"),
         loadForceFloat32,
         {{kFile, 1}, {kDecoder, 1}, {kConversion, 1}}},
        // The colour codecs keep two rows of their own besides the pixels; LZ4 unwraps into one
        // more block first.
        {"QOIX 8-bit colour", qoix({.channels = 4}), 0, {{kFile, 1}, {kDecoder, 2}}},
        {"QOIX 8-bit colour in LZ4",
         qoix({.channels = 3}, true),
         0,
         {{kFile, 1}, {kDecoder, 1 + 2}}},
        {"QOIX 8-bit grey", qoix({.channels = 2}), 0, {{kFile, 1}, {kDecoder, 1}}},
        {"QOIX 8-bit grey in LZ4, converted",
         qoix({.channels = 1}, true),
         kLoadRgba8,
         {{kFile, 1}, {kDecoder, 1 + 1}, {kConversion, 1}}},
        {"QOIX 10-bit colour",
         qoix({.channels = 4, .bitDepth = 10}),
         0,
         {{kFile, 1}, {kDecoder, 2}}},
        {"QOIX 10-bit grey, general codec",
         qoix({.version = 1, .channels = 2, .bitDepth = 10}),
         0,
         {{kFile, 1}, {kDecoder, 2}}},
        {"QOIX 10-bit grey",
         qoix({.version = 2, .channels = 1, .bitDepth = 10}),
         0,
         {{kFile, 1}, {kDecoder, 1}}},
        {"QOIX 10-bit grey in LZ4",
         qoix({.version = 2, .channels = 2, .bitDepth = 10}, true),
         0,
         {{kFile, 1}, {kDecoder, 1 + 1}}},
        // SQZ: the pixels, the coefficient planes, the list of each subband (a level has three,
        // the coarsest one more) and a row for each plane's inverse transform.
        {"SQZ grey",
         sqz({.width = 16, .height = 9, .scanOrder = ScanOrder::hilbert}),
         0,
         {{kFile, 1}, {kSqzDecoder, 1 + 1 + 4 + 1}}},
        {"SQZ colour, converted",
         sqz({.width = 16,
              .height = 17,
              .colourMode = ColourMode::ycocgR,
              .levels = 2,
              .scanOrder = ScanOrder::snake,
              .chromaDelay = true}),
         kLoadRgba8,
         {{kFile, 1}, {kSqzDecoder, 1 + 1 + 3 * 7 + 3}, {kConversion, 1}}},
    };
    for (const auto& c : cases) {
        const Image unhindered = loadPicture(c.file, c.flags);
        ASSERT_EQ(unhindered.errorMessage, nullptr) << c.name;

        std::vector<std::string> messages;
        const size_t allocations = support::refuseEachAllocation([&](const auto& refusal) {
            const Image image = loadPicture(c.file, c.flags);
            if (!refusal.hasStruck()) {
                EXPECT_EQ(image.errorMessage, nullptr) << c.name;
                EXPECT_EQ(pixelsOf(image), pixelsOf(unhindered)) << c.name;
                return;
            }
            messages.emplace_back(image.errorMessage ? image.errorMessage : "none");
            EXPECT_EQ(image.type, PixelType::none) << c.name << ", allocation " << messages.size();
            // Only a failed conversion keeps the decoded pixels, for the next load to release.
            if (messages.back() != kConversion) {
                EXPECT_FALSE(image.allocation) << c.name << ", allocation " << messages.size();
            }
        });
        std::vector<std::string> expected;
        for (const Step& step : c.steps) expected.insert(expected.end(), step.count, step.message);
        EXPECT_EQ(messages, expected) << c.name;
        EXPECT_EQ(allocations, expected.size()) << c.name;
    }
}

}  // namespace
}  // namespace rarez
