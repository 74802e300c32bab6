// Hand-assembled JPEG streams, for what no encoder writes: every refusal, odd scans, cut data.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "rarez/codecs/jpeg/density.h"
#include "rarez/codecs/jpeg/jpeg.h"
#include "rarez/codecs/jpeg/markers.h"
#include "support/pictures.h"
#include "support/plain_idct.h"
#include "support/stall_alarm.h"

namespace rarez::jpeg {
namespace {

using support::Bytes;
using support::join;
using support::loadPicture;
using support::pixelsOf;

// A guard that stops a crafted segment from being skipped for ever fails fast when it goes.
[[maybe_unused]] const bool stallsFail = support::failEveryTestThatStalls(std::chrono::seconds(10));

Bytes fixture(const std::string& name) {
    return support::readBytes(RAVOK_TEST_DIR "/fixtures/jpeg/" + name + ".jpg");
}

struct FrameComponent {
    uint8_t id;
    uint8_t sampling = 0x11;
    uint8_t quantization = 0;
};

struct ScanComponent {
    uint8_t id;
    uint8_t tables = 0x00;  ///< DC table << 4 | AC table
};

/// Writes a JPEG file piece by piece. Its Huffman tables make coding plain: DC sizes 0 to 11 have
/// the 4-bit codes 0 to 11, and AC symbols 0 to 254 are their own 8-bit codes.
class JpegWriter {
public:
    JpegWriter() : bytes_{0xFF, 0xD8} {}

    JpegWriter& segment(uint8_t marker, const Bytes& payload) {
        flush();
        const auto length = uint16_t(payload.size() + 2);
        bytes_ = join({bytes_, {0xFF, marker, uint8_t(length >> 8), uint8_t(length)}, payload});
        return *this;
    }

    /// Every step 1 (or `step`), so that coefficients are what the data says.
    JpegWriter& quantization(uint8_t table = 0, uint8_t step = 1) {
        Bytes payload{table};
        payload.resize(65, step);
        return segment(0xDB, payload);
    }

    /// DC table `slot` and AC table `slot`.
    JpegWriter& huffman(uint8_t slot = 0) {
        Bytes dc{slot, 0, 0, 0, 12};
        dc.resize(17);
        for (uint8_t size = 0; size < 12; ++size) dc.push_back(size);
        Bytes ac{uint8_t(0x10 | slot), 0, 0, 0, 0, 0, 0, 0, 255};
        ac.resize(17);
        for (int symbol = 0; symbol < 255; ++symbol) ac.push_back(uint8_t(symbol));
        return segment(0xC4, join({dc, ac}));
    }

    JpegWriter& frame(int width, int height, std::initializer_list<FrameComponent> components,
                      uint8_t marker = 0xC0, uint8_t precision = 8) {
        Bytes payload{precision,           uint8_t(height >> 8), uint8_t(height),
                      uint8_t(width >> 8), uint8_t(width),       uint8_t(components.size())};
        for (const FrameComponent& c : components) {
            payload = join({payload, {c.id, c.sampling, c.quantization}});
        }
        return segment(marker, payload);
    }

    JpegWriter& scan(std::initializer_list<ScanComponent> components, uint8_t start = 0,
                     uint8_t end = 63, uint8_t approximation = 0) {
        Bytes payload{uint8_t(components.size())};
        for (const ScanComponent& c : components) payload = join({payload, {c.id, c.tables}});
        return segment(0xDA, join({payload, {start, end, approximation}}));
    }

    /// The DC difference of a block.
    JpegWriter& dc(int difference) {
        const int size = sizeOf(difference);
        put(uint32_t(size), 4);
        return value(difference, size);
    }

    /// A coefficient after `run` zeros.
    JpegWriter& ac(int run, int coefficient) {
        const int size = sizeOf(coefficient);
        put(uint32_t(run << 4 | size), 8);
        return value(coefficient, size);
    }

    /// An AC symbol without a coefficient: 0x00 ends the block, 0xF0 skips sixteen zeros.
    JpegWriter& symbol(uint8_t code) {
        put(code, 8);
        return *this;
    }

    /// The low `count` bits of `value`, for data coded with other tables.
    JpegWriter& bits(uint32_t value, int count) {
        put(value, count);
        return *this;
    }

    /// Pads the data with 1-bits, and puts a marker.
    JpegWriter& marker(uint8_t code) {
        flush();
        bytes_ = join({bytes_, {0xFF, code}});
        return *this;
    }

    Bytes end() {
        marker(0xD9);
        return bytes_;
    }

    /// Without an end of image, and without the data's last bits.
    Bytes cut() const { return bytes_; }

private:
    static int sizeOf(int value) {
        int size = 0;
        while ((std::abs(value) >> size) != 0) ++size;
        return size;
    }

    JpegWriter& value(int v, int size) {
        put(uint32_t(v >= 0 ? v : v + (1 << size) - 1), size);
        return *this;
    }

    void put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = uint8_t(byte_ << 1 | (bits >> i & 1));
            if (++bitCount_ == 8) emit();
        }
    }

    void emit() {
        bytes_.push_back(byte_);
        if (byte_ == 0xFF) bytes_.push_back(0);
        byte_ = 0;
        bitCount_ = 0;
    }

    void flush() {
        while (bitCount_ != 0) put(1, 1);
    }

    Bytes bytes_;
    uint8_t byte_ = 0;
    int bitCount_ = 0;
};

/// An 8x8 grey picture whose one block holds only `dc`.
Bytes grayBlock(int dc) {
    return JpegWriter()
        .quantization()
        .huffman()
        .frame(8, 8, {{1}})
        .scan({{1}})
        .dc(dc)
        .symbol(0)
        .end();
}

/// A grey picture with `segment` in front of its tables.
Bytes grayWith(const Bytes& segment) {
    const Bytes block = grayBlock(0);
    return join({{0xFF, 0xD8}, segment, Bytes(block.begin() + 2, block.end())});
}

const std::initializer_list<FrameComponent> kYCbCr = {{1}, {2}, {3}};

/// An 8x8 colour picture of one MCU of DC terms, with the scan listing the components in `order`
/// (frame indices) and its data following that order.
Bytes colourBlock(std::array<int, 3> dc, std::array<int, 3> order = {0, 1, 2}) {
    JpegWriter writer;
    writer.quantization().huffman().frame(8, 8, kYCbCr);
    writer.scan({{uint8_t(order[0] + 1)}, {uint8_t(order[1] + 1)}, {uint8_t(order[2] + 1)}});
    for (const int c : order) writer.dc(dc[c]).symbol(0);
    return writer.end();
}

Status statusOf(const Bytes& file) {
    MemoryStream stream(file);
    Status status = Status::good;
    decompress_jpeg_image_from_stream(stream, 0, &status);
    return status;
}

Bytes repeated(const Bytes& pixel, int count) {
    Bytes pixels;
    for (int i = 0; i < count; ++i) pixels = join({pixels, pixel});
    return pixels;
}

/// Where the first segment with marker `code` starts (its FF), among those in front of the first
/// scan; the file's size, past its end, when there is none.
size_t segmentAt(const Bytes& file, uint8_t code) {
    for (size_t at = 2; at + 4 <= file.size() && file[at + 1] != 0xDA;
         at += 2 + size_t(file[at + 2] << 8 | file[at + 3])) {
        if (file[at + 1] == code) return at;
    }
    return file.size();
}

/// The file with the frame marker `code` in place of its own.
Bytes withFrameMarker(Bytes file, uint8_t code) {
    file.at(segmentAt(file, 0xC0) + 1) = code;
    return file;
}

/// The file with the tables of its first DQT segment widened from 8 to 16 bits: the same steps.
Bytes withWideQuantization(const Bytes& file) {
    constexpr size_t kNarrowTable = 65;  // the precision and number, then 64 bytes
    const size_t at = segmentAt(file, 0xDB);
    const size_t end = at + 2 + size_t(file.at(at + 2) << 8 | file.at(at + 3));
    Bytes tables;
    for (size_t table = at + 4; table < end; table += kNarrowTable) {
        EXPECT_EQ(file[table] >> 4, 0);
        tables.push_back(uint8_t(0x10 | file[table]));
        for (size_t k = 1; k < kNarrowTable; ++k) tables = join({tables, {0, file[table + k]}});
    }
    const auto length = uint16_t(tables.size() + 2);
    return join({Bytes(file.begin(), file.begin() + ptrdiff_t(at)),
                 {0xFF, 0xDB, uint8_t(length >> 8), uint8_t(length)},
                 tables,
                 Bytes(file.begin() + ptrdiff_t(end), file.end())});
}

TEST(JpegDecoder, ExtendedSequentialFilesGiveThePixelsOfTheirBaselineTwins) {
    // An extended sequential frame of 8-bit samples codes what a baseline one does, and may hold
    // quantisation steps of 16 bits.
    for (const char* name : {"gray", "h1v1", "h2v2"}) {
        const Bytes baseline = fixture(name);
        const Bytes expected = pixelsOf(loadPicture(baseline));
        ASSERT_FALSE(expected.empty()) << name;
        const Bytes extended = withFrameMarker(baseline, 0xC1);
        EXPECT_TRUE(pixelsOf(loadPicture(extended)) == expected) << name;
        EXPECT_TRUE(pixelsOf(loadPicture(withWideQuantization(extended))) == expected) << name;
    }
}

TEST(JpegDecoder, TakesCodesThatFillTheWholeCodeSpace) {
    // Two codes of one bit in each table. DC: code 0 is size 0, code 1 size 8. AC: code 0 ends the
    // block, code 1 is a coefficient of size 4 right after the last.
    const Bytes dc = join({{0x00, 2}, Bytes(15, 0), {0x00, 0x08}});
    const Bytes ac = join({{0x10, 2}, Bytes(15, 0), {0x00, 0x04}});
    const Bytes file = JpegWriter()
                           .quantization()
                           .segment(0xC4, join({dc, ac}))
                           .frame(8, 8, {{1}})
                           .scan({{1}})
                           .bits(0b1'11001000, 9)  // DC 200
                           .bits(0b1'0011, 5)      // -12, whose 4 bits are -12 + 15
                           .bits(0b0, 1)
                           .end();
    support::CoefficientBlock block{};
    block[0] = 200;
    block[1] = -12;
    const std::array<uint8_t, 64> samples = support::plainIntegerSamples(block);
    const Image image = loadPicture(file);
    EXPECT_EQ(image.errorMessage, nullptr);
    EXPECT_TRUE(pixelsOf(image) == Bytes(samples.begin(), samples.end()));
}

TEST(JpegDecoder, OnlyTheLow4BitsOfADcSymbolGiveItsSize) {
    // DC table 1: code 0 is symbol 0, code 1 is symbol 0xF8, of size 8.
    const Bytes dc = join({{0x01, 2}, Bytes(15, 0), {0x00, 0xF8}});
    for (const bool isProgressive : {false, true}) {
        JpegWriter writer;
        writer.quantization().huffman().segment(0xC4, dc).frame(8, 8, {{1}},
                                                                isProgressive ? 0xC2 : 0xC0);
        writer.scan({{1, 0x10}}, 0, isProgressive ? 0 : 63).bits(0b1'11001000, 9);  // DC 200
        if (!isProgressive) writer.symbol(0);
        // A lone DC term d gives (d + 4) / 8 + 128.
        EXPECT_TRUE(pixelsOf(loadPicture(writer.end())) == Bytes(64, 153)) << isProgressive;
    }
}

TEST(JpegDecoder, ARefinementWhoseZerosRunOutOfTheBandDropsItsCoefficient) {
    // A first scan sets positions 1 to 62 to 2 (1 at bit 1); the refinement then asks for a new
    // coefficient after one zero. Positions 1 to 62 take a correction bit each (0), position 63
    // is the zero, and the coefficient would land on position 64: past the block, so it is lost.
    JpegWriter writer;
    writer.quantization().huffman().frame(8, 8, {{1}}, 0xC2).scan({{1}}, 1, 63, 0x01);
    for (int k = 1; k < 63; ++k) writer.ac(0, 1);
    writer.symbol(0).scan({{1}}, 1, 63, 0x10).ac(1, 1).bits(0, 31).bits(0, 31);
    // Zig-zag positions 0 and 63 are the block's first and last in natural order too.
    support::CoefficientBlock block{};
    block.fill(2);
    block[0] = 0;
    block[63] = 0;
    const std::array<uint8_t, 64> samples = support::plainIntegerSamples(block);
    const Image image = loadPicture(writer.end());
    EXPECT_EQ(image.errorMessage, nullptr);
    EXPECT_TRUE(pixelsOf(image) == Bytes(samples.begin(), samples.end()));
}

TEST(JpegDecoder, ACorrectionBitSetsOnlyABitThatTheCoefficientLacks) {
    // A first scan sets position 1 to 2 (1 at bit 1). Two refinements of bit 0 follow, each an
    // end of band whose walk gives position 1 a correction bit of 1: the first makes it 3, and the
    // second finds bit 0 already set and leaves it 3.
    JpegWriter writer;
    writer.quantization().huffman().frame(8, 8, {{1}}, 0xC2).scan({{1}}, 1, 63, 0x01);
    writer.ac(0, 1).symbol(0);
    for (int refinement = 0; refinement < 2; ++refinement) {
        writer.scan({{1}}, 1, 63, 0x10).symbol(0).bits(1, 1);
    }
    support::CoefficientBlock block{};
    block[1] = 3;
    const std::array<uint8_t, 64> samples = support::plainIntegerSamples(block);
    const Image image = loadPicture(writer.end());
    EXPECT_EQ(image.errorMessage, nullptr);
    EXPECT_TRUE(pixelsOf(image) == Bytes(samples.begin(), samples.end()));
}

TEST(JpegDecoder, GivesTheTypeThatTheFlagsAskFor) {
    const Image rgb = loadPicture(fixture("h1v1"));
    const Image gray = loadPicture(fixture("gray"));
    ASSERT_EQ(rgb.type, PixelType::rgb8);
    EXPECT_EQ(rgb.pitch, 3 * 45);
    ASSERT_EQ(gray.type, PixelType::gray8);
    EXPECT_EQ(gray.pitch, 45);

    const Bytes rgbPixels = pixelsOf(rgb);
    const Bytes grayPixels = pixelsOf(gray);
    Bytes rgba;
    Bytes grayAsRgba;
    Bytes weighed;
    for (size_t i = 0; i < grayPixels.size(); ++i) {
        const uint8_t* p = &rgbPixels[3 * i];
        rgba = join({rgba, {p[0], p[1], p[2], 255}});
        grayAsRgba = join({grayAsRgba, {grayPixels[i], grayPixels[i], grayPixels[i], 255}});
        weighed.push_back(uint8_t((19595 * p[0] + 38470 * p[1] + 7471 * p[2] + 32768) >> 16));
    }
    const Image asRgba = loadPicture(fixture("h1v1"), kLoadRgba8);
    EXPECT_EQ(asRgba.type, PixelType::rgba8);
    EXPECT_EQ(asRgba.data, asRgba.allocation.data());  // decoded to four channels, not converted
    EXPECT_TRUE(pixelsOf(asRgba) == rgba);
    EXPECT_TRUE(pixelsOf(loadPicture(fixture("gray"), kLoadRgba8)) == grayAsRgba);

    const Image weighedGray = loadPicture(fixture("h1v1"), loadForceGray | loadDropAlpha);
    EXPECT_EQ(weighedGray.type, PixelType::gray8);
    EXPECT_TRUE(pixelsOf(weighedGray) == weighed);
    EXPECT_EQ(loadPicture(fixture("h1v1"), loadForceGray | loadForceAlpha).type,
              PixelType::grayAlpha8);
    EXPECT_STREQ(loadPicture(fixture("h1v1"), loadForceGray | loadForceRgb).errorMessage,
                 errors::kInvalidFlags);
}

TEST(JpegDecoder, RefusesAChannelCountItCannotWrite) {
    // 0 asks for the file's own count; only 1, 3 and 4 can be asked for besides.
    for (const char* name : {"h1v1", "gray", "h2v2"}) {
        const Bytes file = fixture(name);
        for (const int channels : {2, 5, -1}) {
            MemoryStream stream(file);
            EXPECT_FALSE(decompress_jpeg_image_from_stream(stream, channels)) << name << channels;
        }
    }
}

TEST(JpegDecoder, ReconstructsBlocksAndColoursExactly) {
    // A lone DC term d gives (d + 4) / 8 + 128, rounded down and clamped.
    for (const auto& [dc, sample] : {std::pair{-1024, 0}, {0, 128}, {1016, 255}, {1200, 255}}) {
        EXPECT_TRUE(pixelsOf(loadPicture(grayBlock(dc))) == Bytes(64, uint8_t(sample))) << dc;
    }
    // JFIF's YCbCr: luma 128 with Cr 255 is (255, 37, 128); with Cb 255 it is (128, 84, 255).
    EXPECT_TRUE(pixelsOf(loadPicture(colourBlock({0, 0, 1016}))) == repeated({255, 37, 128}, 64));
    EXPECT_TRUE(pixelsOf(loadPicture(colourBlock({0, 1016, 0}))) == repeated({128, 84, 255}, 64));
}

TEST(JpegDecoder, AScanInAnotherOrderThanTheFrameGivesTheSameColours) {
    const Bytes expected = pixelsOf(loadPicture(colourBlock({-200, 300, -500})));
    ASSERT_FALSE(expected.empty());
    for (const auto& order : {std::array{2, 0, 1}, {1, 2, 0}, {0, 2, 1}}) {
        EXPECT_TRUE(pixelsOf(loadPicture(colourBlock({-200, 300, -500}, order))) == expected);
    }
}

TEST(JpegDecoder, ReadsEveryRestartMarkerInTurn) {
    // Nine MCUs with a restart after each: RST0 to RST7, then RST0 again.
    const auto stream = [](std::array<uint8_t, 8> markers) {
        JpegWriter writer;
        writer.quantization().huffman().frame(72, 8, {{1}});
        writer.segment(0xDD, {0, 1}).scan({{1}});
        for (int mcu = 0; mcu < 9; ++mcu) {
            writer.dc(mcu == 0 ? 80 : 0).symbol(0);  // the prediction starts again at each restart
            if (mcu < 8) writer.marker(0xD0 + markers[mcu]);
        }
        return writer.end();
    };
    const Image image = loadPicture(stream({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(image.errorMessage, nullptr);
    Bytes row = Bytes(8, 138);
    row.resize(72, 128);
    EXPECT_TRUE(pixelsOf(image) == repeated(row, 8));
    EXPECT_EQ(statusOf(stream({0, 1, 3, 2, 4, 5, 6, 7})), Status::badRestartMarker);
}

TEST(JpegDecoder, SearchesForARestartMarkerWithinItsBudget) {
    // At most 1536 bytes are read: the data left before the marker, its FF bytes and its code.
    struct Case {
        size_t skipped;
        size_t fills;
        uint8_t code;
        bool isFound;
    };
    const Case cases[] = {
        {0, 1, 0xD3, true},      {1534, 1, 0xD3, true},  {1535, 1, 0xD3, false},
        {0, 1535, 0xD3, true},   {0, 1536, 0xD3, false}, {767, 768, 0xD3, true},
        {768, 768, 0xD3, false}, {0, 1, 0xD2, false},    {0, 1, 0xD9, false},
        {1536, 1, 0xD3, false},
    };
    for (const Case& c : cases) {
        Bytes bytes(c.skipped, 0x5A);
        bytes.resize(c.skipped + c.fills, 0xFF);
        bytes.push_back(c.code);
        bytes.resize(bytes.size() + 8, 0x5A);  // more data, which the search must not reach
        MemoryStream stream(bytes);
        Input input(stream);
        Tables tables;
        Status status = Status::good;
        MarkerReader markers(input, tables, status);
        EXPECT_EQ(markers.readRestart(3), c.isFound) << c.skipped << " " << c.fills;
        EXPECT_EQ(status, c.isFound ? Status::good : Status::badRestartMarker);
    }
}

TEST(JpegDecoder, FindsTheStartOfImageBehindAtMost4095BytesOfGarbage) {
    const Bytes image = grayBlock(0);
    const Bytes afterStart(image.begin() + 2, image.end());
    const auto behind = [&](const Bytes& garbage, const Bytes& start = {0xFF, 0xD8}) {
        return join({garbage, start, afterStart});
    };
    const std::pair<Bytes, Status> cases[] = {
        {behind(Bytes(4095, 0x5A)), Status::good},
        {behind(Bytes(4096, 0x5A)), Status::noStartOfImage},
        {behind(join({Bytes(100, 0x5A), {0xFF, 0x5A}})), Status::good},  // FF without D8 is garbage
        {behind(join({Bytes(100, 0x5A), {0xFF, 0xD9}})), Status::noStartOfImage},
        // Behind garbage, FF D8 counts only with a marker right after it; at the start it needs
        // none.
        {behind(Bytes(100, 0x5A), {0xFF, 0xD8, 0x00}), Status::noStartOfImage},
        {behind({}, {0xFF, 0xD8, 0x00}), Status::good},
        // Between segments, bytes before a marker are skipped however many there are.
        {join({{0xFF, 0xD8}, Bytes(5000, 0x5A), afterStart}), Status::good},
    };
    for (const auto& [file, status] : cases) EXPECT_EQ(statusOf(file), status) << file.size();
}

TEST(JpegDecoder, CutDataDecodesAsFarAsItGoes) {
    const Bytes whole = fixture("h1v1");
    const Bytes full = pixelsOf(loadPicture(whole));
    const Image cut = loadPicture(std::span(whole).first(whole.size() * 2 / 3));
    ASSERT_EQ(cut.errorMessage, nullptr);
    const size_t firstRows = 8 * 45 * 3;  // the first MCU row lies well before the cut
    EXPECT_TRUE(std::equal(full.begin(), full.begin() + firstRows, pixelsOf(cut).begin()));

    // A progressive file cut after its first scan keeps the DC terms: flat blocks.
    const Bytes progressive = fixture("gray_progressive");
    const Bytes scanStart = {0xFF, 0xDA};
    auto second =
        std::search(progressive.begin(), progressive.end(), scanStart.begin(), scanStart.end());
    second = std::search(second + 1, progressive.end(), scanStart.begin(), scanStart.end());
    const Image dcOnly = loadPicture(Bytes(progressive.begin(), second));
    ASSERT_EQ(dcOnly.errorMessage, nullptr);
    for (int y = 0; y < dcOnly.height; ++y) {
        for (int x = 0; x < dcOnly.width; ++x) {
            EXPECT_EQ(dcOnly.row(y)[x], dcOnly.row(y / 8 * 8)[x / 8 * 8]) << x << ", " << y;
        }
    }

    // Without its first scan, a sequential image has nothing to show.
    EXPECT_EQ(statusOf(JpegWriter().quantization().huffman().frame(8, 8, {{1}}).cut()),
              Status::unexpectedMarker);
}

TEST(JpegDecoder, TakesTheLargestFrame) {
    for (const auto& [width, height] : {std::pair{16384, 1}, {1, 16384}}) {
        const Image image = loadPicture(
            JpegWriter().quantization().huffman().frame(width, height, {{1}}).scan({{1}}).cut());
        EXPECT_EQ(image.errorMessage, nullptr);
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
    }
}

TEST(JpegDecoder, RefusesWhatItCannotDecode) {
    const auto withFrame = [](std::initializer_list<FrameComponent> components,
                              uint8_t marker = 0xC0, uint8_t precision = 8) {
        return JpegWriter()
            .quantization()
            .huffman()
            .frame(8, 8, components, marker, precision)
            .scan({{1}})
            .dc(0)
            .symbol(0)
            .end();
    };
    const auto withScan = [](std::initializer_list<ScanComponent> components, uint8_t marker = 0xC0,
                             uint8_t start = 0, uint8_t end = 63, uint8_t approximation = 0) {
        return JpegWriter()
            .quantization()
            .huffman()
            .frame(8, 8, {{1}, {2}, {3}}, marker)
            .scan(components, start, end, approximation)
            .end();
    };
    const auto withScanSegment = [](const Bytes& payload) {
        return JpegWriter()
            .quantization()
            .huffman()
            .frame(8, 8, kYCbCr)
            .segment(0xDA, payload)
            .end();
    };
    const auto withBlock = [](auto&& writeBlock) {
        JpegWriter writer;
        writer.quantization().huffman().frame(8, 8, {{1}}).scan({{1}}).dc(0);
        writeBlock(writer);
        return writer.end();
    };
    // A progressive grey block: one scan of the band from 1 to 63.
    const auto withProgressiveBlock = [](uint8_t approximation, auto&& writeBlock) {
        JpegWriter writer;
        writer.quantization().huffman().frame(8, 8, {{1}}, 0xC2).scan({{1}}, 1, 63, approximation);
        writeBlock(writer);
        return writer.end();
    };
    const auto runs = [](std::initializer_list<int> runs) {
        return [runs](JpegWriter& w) {
            for (const int run : runs) w.ac(run, 1);
        };
    };
    // Three codes of one bit make no prefix code. Only a scan that follows such a table fails: a
    // table defined again is whole again, and the file after its last scan is not decoded.
    const auto withOverfullTable = [](uint8_t slot, bool isAfterScan) {
        const Bytes overfull = join({{slot, 3}, Bytes(15, 0), {0, 1, 2}});
        JpegWriter writer;
        if (!isAfterScan) writer.segment(0xC4, overfull);
        writer.quantization().huffman().frame(8, 8, {{1}}).scan({{1}}).dc(0).symbol(0);
        if (isAfterScan) writer.segment(0xC4, overfull);
        return writer.end();
    };
    const Bytes tooWide = JpegWriter().quantization().huffman().frame(16385, 8, {{1}}).end();
    const Bytes noWidth = JpegWriter().quantization().huffman().frame(0, 8, {{1}}).end();
    const Bytes noHeight = JpegWriter().quantization().huffman().frame(8, 0, {{1}}).end();
    // A grey 8x8 frame with one byte too many, and one with a component's last byte missing.
    const Bytes longFrame = JpegWriter()
                                .quantization()
                                .huffman()
                                .segment(0xC0, {8, 0, 8, 0, 8, 1, 1, 0x11, 0, 0})
                                .end();
    const Bytes shortFrame =
        JpegWriter().quantization().huffman().segment(0xC0, {8, 0, 8, 0, 8, 1, 1, 0x11}).end();
    // 255 codes of 8 bits and one of 9: a prefix code, but one symbol too many.
    const Bytes tooManySymbols =
        join({{0xFF, 0xC4, 0x01, 0x13, 0x01}, Bytes(7, 0), {255, 1}, Bytes(7, 0), Bytes(256, 0)});
    // A restart marker after the last MCU is passed over on the way to the end of the image.
    const Bytes trailingRestart = JpegWriter()
                                      .quantization()
                                      .huffman()
                                      .frame(8, 8, {{1}})
                                      .segment(0xDD, {0, 1})
                                      .scan({{1}})
                                      .dc(0)
                                      .symbol(0)
                                      .marker(0xD0)
                                      .end();
    // A DC scan, then one whose header names a component that the frame lacks.
    const Bytes secondScanFails = JpegWriter()
                                      .quantization()
                                      .huffman()
                                      .frame(8, 8, {{1}}, 0xC2)
                                      .scan({{1}}, 0, 0)
                                      .dc(40)
                                      .scan({{9}}, 1, 63)
                                      .end();

    const std::pair<Bytes, Status> cases[] = {
        {{0xFF, 0xD8}, Status::unsupportedFrame},
        {withFrame({{1}}, 0xC3), Status::unsupportedFrame},  // lossless
        {withFrame({{1}}, 0xC9), Status::arithmeticCoding},
        {withFrame({{1}}, 0xC0, 12), Status::badPrecision},
        {tooWide, Status::badWidth},
        {noWidth, Status::badWidth},
        {noHeight, Status::badHeight},
        {longFrame, Status::badFrameLength},
        {shortFrame, Status::badFrameLength},
        {withFrame({}), Status::badComponentCount},
        {withFrame({{1}, {2}}), Status::badComponentCount},
        {withFrame({{1}, {2}, {3}, {4}}), Status::badComponentCount},
        {withFrame({{1}, {2}, {3}, {4}, {5}}), Status::tooManyComponents},
        {withFrame({{1, 0x22}}), Status::badSampling},
        {withFrame({{1, 0x22}, {2, 0x21}, {3}}), Status::badSampling},
        {withFrame({{1, 0x22}, {2}, {3, 0x21}}), Status::badSampling},
        {withFrame({{1, 0x11, 4}}), Status::undefinedQuantizationTable},
        {withFrame({{1, 0x11, 1}}), Status::undefinedQuantizationTable},
        {withScan({{1}, {2}, {4}}), Status::badScanComponent},
        {withScan({{1}, {2}, {2}}), Status::badScanComponent},
        {withScanSegment({0, 0, 63, 0}), Status::badScanLength},
        {withScanSegment({1, 1, 0, 0, 63, 0, 0}), Status::badScanLength},
        {withScanSegment({2, 1, 0, 0, 63, 0}), Status::badScanLength},
        {withScanSegment({5, 1, 0, 2, 0, 3, 0, 1, 0, 2, 0, 0, 63, 0}), Status::badScanLength},
        {withScan({{1}, {2}, {3, 0x11}}), Status::undefinedHuffmanTable},
        // Slot 8, one past the last: as DC table 8, and as AC table 4.
        {withScan({{1, 0x80}, {2}, {3}}), Status::undefinedHuffmanTable},
        {withScan({{1, 0x04}, {2}, {3}}), Status::undefinedHuffmanTable},
        {withScan({{1, 0x10}}, 0xC2, 0, 0), Status::undefinedHuffmanTable},
        {withScan({{1, 0x01}}, 0xC2, 1, 1), Status::undefinedHuffmanTable},
        {withScan({{1}, {2}}), Status::incompleteScan},
        {withScan({{1}, {2}, {3}}, 0xC2, 2, 1), Status::badSpectralSelection},
        {withScan({{1}, {2}}, 0xC2, 1, 5), Status::badSpectralSelection},
        {withScan({{1}}, 0xC2, 0, 5), Status::badSpectralSelection},
        {withScan({{1}}, 0xC2, 0, 1), Status::badSpectralSelection},
        {withScan({{1}}, 0xC2, 1, 64, 0x10), Status::badSpectralSelection},
        {withScan({{1}}, 0xC2, 0, 0, 0x20), Status::badSuccessiveApproximation},
        {secondScanFails, Status::badScanComponent},
        {grayWith({0xFF, 0xDB, 0, 66, 0}), Status::quantizationTableTooLong},
        {grayWith({0xFF, 0xDB, 0, 67, 4}), Status::badQuantizationTable},
        {grayWith(join({{0xFF, 0xC4, 0, 21, 0x14, 1}, Bytes(15, 0), {0}})), Status::badHuffmanSlot},
        {withOverfullTable(1, false), Status::badHuffmanCounts},
        {grayWith(tooManySymbols), Status::badHuffmanCounts},
        {grayWith(join({{0xFF, 0xC4, 0, 19, 0x01, 1}, Bytes(15, 0), {0}})),
         Status::badHuffmanLength},
        {grayWith({0xFF, 0xC4, 0, 1}), Status::badHuffmanLength},
        {grayWith({0xFF, 0xDB, 0, 1}), Status::badQuantizationLength},
        {grayWith({0xFF, 0xFE, 0, 1}), Status::badSegmentLength},
        {grayWith({0xFF, 0xE1, 0, 1}), Status::badSegmentLength},
        {withOverfullTable(0, false), Status::good},
        {withOverfullTable(0, true), Status::good},
        {grayWith({0xFF, 0xDD, 0, 5, 0, 1, 0}), Status::badRestartIntervalLength},
        {grayWith({0xFF, 0xDD, 0, 3, 0}), Status::badRestartIntervalLength},
        {trailingRestart, Status::good},
        {grayWith({0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F'}), Status::badSegmentLength},
        {grayWith({0xFF, 0xCC, 0, 4, 0, 0}), Status::arithmeticCoding},
        {grayWith({0xFF, 0xD9}), Status::unsupportedFrame},
        // The last frame type and the last restart marker are markers of their own, not segments
        // to pass over on the way to the frame.
        {grayWith({0xFF, 0xCF, 0, 2}), Status::unsupportedFrame},
        {grayWith({0xFF, 0xD7, 0, 2}), Status::unsupportedFrame},
        // The class of a table is its bit 4 alone: 0x21 names DC table 1.
        {grayWith(join({{0xFF, 0xC4, 0, 20, 0x21, 1}, Bytes(15, 0), {0}})), Status::good},
        // Sixteen zeros from position 49 would run past the block; from 48 they end it.
        {withBlock([](JpegWriter& w) { w.ac(15, 1).symbol(0xF0).symbol(0xF0).symbol(0xF0); }),
         Status::corruptData},
        {withBlock([](JpegWriter& w) { w.ac(14, 1).symbol(0xF0).symbol(0xF0).symbol(0xF0); }),
         Status::good},
        // A run that lands on position 64, after a coefficient short enough to be decoded with its
        // code in one look-up, or too long for that.
        {withBlock(runs({15, 15, 15, 15})), Status::corruptData},
        {withBlock([](JpegWriter& w) { w.ac(15, 1).ac(15, 1).ac(15, 1).ac(15, 2); }),
         Status::corruptData},
        // The same in a progressive band, and there sixteen zeros from 49 and from 48.
        {withProgressiveBlock(0, runs({15, 15, 15, 15})), Status::corruptData},
        {withProgressiveBlock(0,
                              [](JpegWriter& w) { w.ac(15, 1).ac(15, 1).ac(15, 1).symbol(0xF0); }),
         Status::corruptData},
        {withProgressiveBlock(0,
                              [](JpegWriter& w) { w.ac(15, 1).ac(15, 1).ac(14, 1).symbol(0xF0); }),
         Status::good},
        // A refinement gives each new coefficient one bit: its size must be 1.
        {withProgressiveBlock(0x10, [](JpegWriter& w) { w.ac(0, 2); }), Status::corruptData},
    };
    for (const auto& [file, status] : cases) {
        EXPECT_EQ(statusOf(file), status) << testing::PrintToString(file);
        EXPECT_EQ(loadPicture(file).errorMessage,
                  status == Status::good ? nullptr : errors::kDecodingFailed);
    }
}

/// A JFIF APP0 segment: version 1.2, then the density fields.
Bytes jfif(uint8_t units, uint16_t horizontal, uint16_t vertical) {
    return {0xFF,
            0xE0,
            0,
            16,
            'J',
            'F',
            'I',
            'F',
            0,
            1,
            2,
            units,
            uint8_t(horizontal >> 8),
            uint8_t(horizontal),
            uint8_t(vertical >> 8),
            uint8_t(vertical),
            0,
            0};
}

TEST(JpegDecoder, ReadsTheDensityOfJfifSegments) {
    struct Case {
        Bytes segment;
        float pixelAspectRatio;
        float verticalDPI;
    };
    const Case cases[] = {
        {{}, kUnknown, kUnknown},
        {jfif(1, 300, 150), 2, 150},
        {jfif(2, 100, 100), 1, 254.0F},
        {jfif(0, 3, 4), 0.75F, kUnknown},
        {jfif(1, 300, 0), kUnknown, kUnknown},  // no infinities from a zero density
        {jfif(1, 0, 300), kUnknown, 300},
        // Without the thumbnail's size the density fields just fit.
        {{0xFF, 0xE0, 0, 14, 'J', 'F', 'I', 'F', 0, 1, 2, 1, 1, 44, 0, 150}, 2, 150},
    };
    for (const Case& c : cases) {
        const Image image = loadPicture(grayWith(c.segment));
        ASSERT_EQ(image.errorMessage, nullptr);
        EXPECT_NEAR(image.pixelAspectRatio, c.pixelAspectRatio, 1e-3F);
        EXPECT_NEAR(image.verticalDPI, c.verticalDPI, 1e-3F);
    }
}

/// A TIFF structure with one IFD at offset 8 of the given entries (tag, value or offset), then the
/// RATIONALs, whose offsets `rational` gives.
class Tiff {
public:
    Tiff(bool isBigEndian, const std::vector<std::pair<uint16_t, uint32_t>>& entries,
         const std::vector<std::pair<uint32_t, uint32_t>>& rationals, uint32_t next = 0)
        : isBigEndian_(isBigEndian) {
        bytes_ = isBigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
        put16(42);
        put32(8);
        put16(uint16_t(entries.size()));
        for (const auto& [tag, value] : entries) {
            put16(tag);
            put16(tag == 0x0128 ? 3 : 5);  // SHORT or RATIONAL
            put32(1);
            if (tag == 0x0128) {
                put16(uint16_t(value));
                put16(0);
            } else {
                put32(value);
            }
        }
        put32(next);
        for (const auto& [numerator, denominator] : rationals) {
            put32(numerator);
            put32(denominator);
        }
    }

    static uint32_t rational(size_t entries, size_t index) {
        return uint32_t(8 + 2 + 12 * entries + 4 + 8 * index);
    }

    const Bytes& bytes() const { return bytes_; }

private:
    void put16(uint16_t v) {
        isBigEndian_ ? bytes_ = join({bytes_, {uint8_t(v >> 8), uint8_t(v)}})
                     : bytes_ = join({bytes_, {uint8_t(v), uint8_t(v >> 8)}});
    }
    void put32(uint32_t v) {
        if (isBigEndian_) put16(uint16_t(v >> 16));
        put16(uint16_t(v));
        if (!isBigEndian_) put16(uint16_t(v >> 16));
    }

    bool isBigEndian_;
    Bytes bytes_;
};

TEST(JpegDecoder, ReadsTheDensityOfExifSegments) {
    constexpr uint16_t kX = 0x011A;
    constexpr uint16_t kY = 0x011B;
    constexpr uint16_t kUnit = 0x0128;
    struct Case {
        Tiff tiff;
        std::optional<Density> density;  ///< nothing for a malformed structure
    };
    const auto both = [&](bool bigEndian, uint16_t unit, std::pair<uint32_t, uint32_t> x,
                          std::pair<uint32_t, uint32_t> y) {
        return Tiff(bigEndian,
                    {{kX, Tiff::rational(3, 0)}, {kY, Tiff::rational(3, 1)}, {kUnit, unit}},
                    {x, y});
    };
    const Case cases[] = {
        {both(false, 2, {600, 2}, {300, 1}), Density{1, 300}},
        {both(true, 2, {600, 2}, {300, 1}), Density{1, 300}},
        {both(true, 3, {200, 1}, {100, 1}), Density{2, 254.0F}},
        {both(false, 1, {200, 1}, {100, 1}), Density{}},  // no unit: nothing known
        {both(false, 2, {200, 0}, {100, 1}), Density{kUnknown, 100}},
        {both(false, 2, {200, 1}, {100, 0}), Density{}},
        {Tiff(false, {}, {}), Density{1, 72}},
        {Tiff(true, {{kUnit, 3}}, {}), Density{1, 72 * 2.54F}},
        {Tiff(false, {{kY, 500}}, {}), std::nullopt},  // a RATIONAL past the end
        {Tiff(false, {}, {}, 1000), std::nullopt},     // an IFD past the end
        {Tiff(false, {{kY, Tiff::rational(1, 0)}}, {{96, 1}}, 8), Density{0.75F, 96}},  // a loop
    };
    for (const Case& c : cases) {
        Density density;
        ASSERT_EQ(readExifDensity(c.tiff.bytes(), density), c.density.has_value());
        if (!c.density) continue;
        EXPECT_NEAR(density.pixelAspectRatio, c.density->pixelAspectRatio, 1e-3F);
        EXPECT_NEAR(density.verticalDPI, c.density->verticalDPI, 1e-2F);
    }

    // A first IFD at offset 0: the defaults of Exif. Through a whole file, and then malformed.
    const Bytes header = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 0, 0, 0, 0};
    const auto withExif = [](const Bytes& payload) {
        const auto length = uint16_t(payload.size() + 2);
        return grayWith(join({{0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)}, payload}));
    };
    const Image image = loadPicture(withExif(header));
    EXPECT_EQ(image.pixelAspectRatio, 1);
    EXPECT_EQ(image.verticalDPI, 72);
    Bytes wrongOrder = header;
    wrongOrder[6] = 'X';
    EXPECT_EQ(statusOf(withExif(wrongOrder)), Status::corruptData);
    EXPECT_EQ(statusOf(withExif(Bytes(header.begin(), header.end() - 1))),
              Status::good);  // too short: skipped
}

}  // namespace
}  // namespace rarez::jpeg
