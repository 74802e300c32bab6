#include "rarez/codecs/qoi/qoi.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/pictures.h"

namespace rarez {
namespace {

using support::bigEndian32;
using support::Bytes;
using support::bytesOf;
using support::join;
using support::loadPicture;
using support::pixelsOf;

const Bytes kEndMarker = {0, 0, 0, 0, 0, 0, 0, 1};

Bytes qoiFile(uint32_t width, uint32_t height, const Bytes& chunks, uint8_t channels = 4,
              uint8_t colourSpace = 0) {
    return join({bytesOf("qoif"),
                 bigEndian32(width),
                 bigEndian32(height),
                 {channels, colourSpace},
                 chunks,
                 kEndMarker});
}

TEST(QoiDecoder, ReadsTheFilesThatFFmpegWrote) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(RAVOK_TEST_DIR "/fixtures/qoi")) {
        if (entry.path().extension() != ".qoi") continue;
        const bool hasAlpha = entry.path().stem().string().ends_with("_rgba");
        std::filesystem::path raw = entry.path();
        const Bytes expected =
            support::readBytes(raw.replace_extension(hasAlpha ? ".rgba" : ".rgb24"));

        const Image image = loadPicture(support::readBytes(entry.path()));
        ASSERT_EQ(image.errorMessage, nullptr) << entry.path();
        EXPECT_EQ(image.type, hasAlpha ? PixelType::rgba8 : PixelType::rgb8);
        EXPECT_EQ(pixelsOf(image), expected) << entry.path();
        EXPECT_EQ(image.pixelAspectRatio, kUnknown);
        ++count;
    }
    EXPECT_EQ(count, 3);
}

TEST(QoiDecoder, StoresEveryChunksPixelInTheIndexAsFFmpegDoes) {
    // A run as the first chunk, and an index chunk that reads an empty slot, each store their
    // pixel where later index chunks find it (the script that made the fixture says how).
    const std::filesystem::path crafted = RAVOK_TEST_DIR "/fixtures/qoi/crafted";
    const Image image = loadPicture(support::readBytes(crafted / "index.qoi"));
    ASSERT_EQ(image.errorMessage, nullptr);
    EXPECT_EQ(pixelsOf(image), support::readBytes(crafted / "index.rgba"));
}

TEST(QoiDecoder, GivesAThreeChannelFileTheAlphaThatTheFlagsAskFor) {
    const Image image = loadPicture(qoiFile(2, 1, {0xFE, 1, 2, 3, 0x55}, 3), kLoadRgba8);
    EXPECT_EQ(image.type, PixelType::rgba8);
    EXPECT_EQ(image.pitch, 8);
    EXPECT_EQ(pixelsOf(image), (Bytes{1, 2, 3, 255, 0, 1, 2, 255}));

    const Image opaque =
        loadPicture(qoiFile(1, 1, {0xFF, 1, 2, 3, 4}), loadForceRgb | loadDropAlpha);
    EXPECT_EQ(opaque.type, PixelType::rgb8);
    EXPECT_EQ(pixelsOf(opaque), (Bytes{1, 2, 3}));
}

TEST(QoiDecoder, FollowsEveryOperation) {
    // Each chunk and the pixels it makes, from the pixel before.
    const Bytes chunks = {
        0xFF, 10,   20,  30,  40,  // RGBA: (10, 20, 30, 40); index slot (30+100+210+440) % 64 = 12
        0x7F,                      // DIFF +1 +1 +1: (11, 21, 31, 40)
        0x40,                      // DIFF -2 -2 -2: (9, 19, 29, 40)
        0xA0, 0x3C,                // LUMA dg 0, dr -5, db +4: (4, 19, 33, 40)
        0xFE, 200,  201, 202,      // RGB: (200, 201, 202, 40)
        0x8A, 0xF1,                // LUMA dg -22, dr +7, db -7: (185, 179, 173, 40)
        0x0C,                      // INDEX 12: (10, 20, 30, 40)
        0xC1,                      // RUN of 2
    };
    const Bytes expected = {10, 20, 30, 40, 11,  21,  31,  40, 9,   19,  29,  40,
                            4,  19, 33, 40, 200, 201, 202, 40, 185, 179, 173, 40,
                            10, 20, 30, 40, 10,  20,  30,  40, 10,  20,  30,  40};
    EXPECT_EQ(pixelsOf(loadPicture(qoiFile(9, 1, chunks))), expected);
}

TEST(QoiDecoder, DecodesCutDataAsFarAsItGoes) {
    // The end marker is missing too: the last eight bytes are never read as chunks.
    const Bytes cut = join({bytesOf("qoif"),
                            bigEndian32(3),
                            bigEndian32(1),
                            {3, 1},
                            {0xFE, 7, 8, 9, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(pixelsOf(loadPicture(cut)), (Bytes{7, 8, 9, 8, 9, 10, 8, 9, 10}));

    // With no chunk at all, every pixel is the one that decoding starts from.
    EXPECT_EQ(pixelsOf(loadPicture(qoiFile(1, 1, {}))), (Bytes{0, 0, 0, 255}));
}

TEST(QoiDecoder, RefusesWhatTheHeaderCannotMean) {
    const Bytes kSmallest = qoiFile(1, 1, {});
    const std::pair<Bytes, const char*> cases[] = {
        {qoiFile(1, 1, {}, 5), "Image decoding failed"},
        {qoiFile(1, 1, {}, 4, 2), "Image decoding failed"},
        {qoiFile(0, 1, {}), "Image decoding failed"},
        {qoiFile(20000, 20000, {}), "Image decoding failed"},
        {Bytes(kSmallest.begin(), kSmallest.end() - 1), "Image decoding failed"},
        {qoiFile(20'000'000, 1, {}, 3), "Can't have an image that exceeds Rarez size limitations"},
    };
    for (const auto& [file, message] : cases) {
        const Image image = loadPicture(file);
        EXPECT_STREQ(image.errorMessage, message);
        EXPECT_EQ(image.type, PixelType::none);
    }

    qoi::qoi_desc desc;
    EXPECT_FALSE(qoi::qoi_decode(qoiFile(2, 3, {}, 4, 7), desc, 0));
    EXPECT_EQ(desc.width, 2U);
    EXPECT_EQ(desc.colourSpace, 7);
    EXPECT_FALSE(qoi::qoi_decode(qoiFile(1, 1, {}), desc, 2));
}

}  // namespace
}  // namespace rarez
