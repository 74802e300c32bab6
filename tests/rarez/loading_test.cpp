#include <gtest/gtest.h>

#include <string>

#include "rarez/loader.h"
#include "rarez/plugin.h"
#include "support/pictures.h"

namespace rarez {
namespace {

using support::Bytes;
using support::bytesOf;

Bytes bitmapStart(uint8_t infoHeaderSize) {
    return support::join({bytesOf("BM"), Bytes(12), {infoHeaderSize, 0, 0, 0}});
}

TEST(Detection, NamesTheFormatAndLeavesTheStreamWhereItWas) {
    using enum ImageFormat;
    const std::pair<Bytes, ImageFormat> cases[] = {
        {{0xFF, 0xD8}, JPEG},
        {bytesOf("\x89PNG\r\n\x1A\n"), PNG},
        {bytesOf("qoif"), QOI},
        {bytesOf("qoix"), QOIX},
        {bytesOf("DDS "), DDS},
        {bytesOf("GIF87a"), GIF},
        {bytesOf("GIF89a"), GIF},
        {bitmapStart(40), BMP},
        {{0xFF, 0x0A}, JXL},
        {{0xA5}, SQZ},
        {{}, unknown},
        {bytesOf("\x89PNG\r\n\x1A"), unknown},
        {bitmapStart(41), unknown},
        {bytesOf("BM and too short"), unknown},
    };
    for (const auto& [start, format] : cases) {
        const Bytes bytes = support::join({{0}, start});
        MemoryStream stream(bytes);
        stream.seek(1);
        EXPECT_EQ(Image::identifyFormatFromStream(stream), format) << int(format);
        EXPECT_EQ(stream.tell(), 1);
    }
}

TEST(Loading, AFailureReplacesThePictureWithItsReason) {
    const std::pair<Bytes, const char*> cases[] = {
        {{}, "Unidentified image format"},
        {bytesOf("GIF89a"), "Cannot decode this image format in this build"},
        {bytesOf("\x89PNG\r\n\x1A\n"), "Image decoding failed"},
    };
    for (const auto& [file, message] : cases) {
        Image image = support::photograph(2, 2);
        EXPECT_FALSE(image.loadFromMemory(file));
        EXPECT_STREQ(image.errorMessage, message);
        EXPECT_EQ(image.type, PixelType::none);
        EXPECT_FALSE(image.allocation || image.data);
    }
}

TEST(Loading, RefusesDecodedPixelsBeyondTheLimit) {
    // 2^24 pixels is the longest side, across or down.
    constexpr uint32_t kLongest = 1U << 24;
    const struct {
        uint32_t width, height;
        bool isRefused;
    } cases[] = {
        {kLongest + 1, 1, true},
        {1, kLongest + 1, true},
        {kLongest, 1, false},
        {1, kLongest, false},
    };
    for (const auto& c : cases) {
        Image image;
        finishLoad(image, DecodedPixels::allocate(PixelType::gray8, c.width, c.height), 0);
        EXPECT_EQ(image.errorMessage ? std::string(image.errorMessage) : "none",
                  c.isRefused ? "Can't have an image that exceeds Rarez size limitations" : "none")
            << c.width << " x " << c.height;
        EXPECT_EQ(bool(image.allocation), !c.isRefused) << c.width << " x " << c.height;
        if (!c.isRefused) {
            EXPECT_EQ(image.width, int32_t(c.width));
            EXPECT_EQ(image.height, int32_t(c.height));
        }
    }
    EXPECT_FALSE(DecodedPixels::allocate(PixelType::rgbaF32, 1U << 30, 1U << 30));
}

/// A stream of four bytes with one operation that does not work.
struct FaultyStream : MemoryStream {
    enum class Fault { none, seek, tell, read };
    static constexpr std::array<uint8_t, 4> kBytes = {1, 2, 3, 4};

    explicit FaultyStream(Fault which) : MemoryStream(kBytes), fault(which) {}
    bool seek(int64_t offset, SeekOrigin origin) override {
        return fault != Fault::seek && MemoryStream::seek(offset, origin);
    }
    int64_t tell() const override { return fault == Fault::tell ? -1 : MemoryStream::tell(); }
    size_t read(std::span<uint8_t> bytes) override {
        return fault == Fault::read ? 0 : MemoryStream::read(bytes);
    }

    Fault fault;
};

TEST(Loading, ReportsAStreamThatFails) {
    using enum FaultyStream::Fault;
    const std::pair<FaultyStream::Fault, const char*> cases[] = {
        {none, "Uninitialized image"},
        {seek, "I/O failure while decoding image"},
        {tell, "Allocation failure while decoding image"},
        {read, "I/O failure while decoding image"},
    };
    for (const auto& [fault, message] : cases) {
        Image image;
        FaultyStream stream(fault);
        EXPECT_EQ(readWholeStream(image, stream).size(), fault == none ? 4U : 0U);
        EXPECT_STREQ(image.errorMessage, message);
    }

    for (const ImageFormat format :
         {ImageFormat::PNG, ImageFormat::QOI, ImageFormat::QOIX, ImageFormat::SQZ}) {
        Image image;
        FaultyStream stream(seek);
        pluginFor(format).load(image, stream, 0);
        EXPECT_STREQ(image.errorMessage, "I/O failure while decoding image") << int(format);
    }
}

TEST(Loading, RefusesContradictoryFlagsBeforeDecoding) {
    // SQZ alone leaves them to the conversion, which cannot find a type for them.
    const std::pair<Bytes, const char*> cases[] = {
        {bytesOf("qoif"), "Invalid image decoding flags"},
        {bytesOf("qoix"), "Invalid image decoding flags"},
        {{0xA5, 0, 7, 0, 7, 0, 0}, "Unsupported image pixel type conversion"},
    };
    for (const auto& [file, message] : cases) {
        Image image;
        EXPECT_FALSE(image.loadFromMemory(file, loadForce8Bit | loadForce16Bit));
        EXPECT_STREQ(image.errorMessage, message);
    }
}

TEST(MemoryStream, StaysWithinBorrowedBytesAndNeverWritesThem) {
    const Bytes bytes = bytesOf("abcde");
    MemoryStream stream(bytes);
    EXPECT_EQ(stream.write(bytesOf("x")), 0U);
    EXPECT_TRUE(stream.seek(-2, SeekOrigin::end));
    EXPECT_FALSE(stream.seek(3, SeekOrigin::current));
    EXPECT_FALSE(stream.seek(INT64_MAX, SeekOrigin::current));
    EXPECT_FALSE(stream.seek(-1));
    EXPECT_FALSE(stream.eof());

    Bytes read = bytesOf("....");
    EXPECT_EQ(stream.read(read), 2U);
    EXPECT_EQ(read, bytesOf("de.."));
    EXPECT_TRUE(stream.eof());
}

TEST(MemoryStream, GrowsWhenItOwnsItsBytes) {
    MemoryStream stream;
    stream.write(bytesOf("abc"));
    stream.seek(2);
    EXPECT_EQ(stream.write(Bytes(300, 'x')), 300U);
    EXPECT_EQ(bytesOf(stream.bytes()), support::join({bytesOf("ab"), Bytes(300, 'x')}));
}

}  // namespace
}  // namespace rarez
