#include <algorithm>
#include <array>

#include "rarez/codecs/jpeg/blocks.h"
#include "rarez/codecs/jpeg/colour.h"
#include "rarez/codecs/jpeg/entropy.h"
#include "rarez/codecs/jpeg/frame.h"
#include "rarez/codecs/jpeg/idct.h"
#include "rarez/codecs/jpeg/input.h"
#include "rarez/codecs/jpeg/jpeg.h"
#include "rarez/codecs/jpeg/markers.h"

namespace rarez {
namespace jpeg {
namespace {

/// The chroma of a 2x2 layout is upsampled into four blocks each.
constexpr int kUpsampledMcuBlocks = 12;

/// One decoding, from the start of image to the last row. A sequential image is decoded an MCU
/// row at a time, straight into the pixels; a progressive one keeps every coefficient until its
/// last scan has been read.
class jpeg_decoder {
public:
    /// Also `initit`: every field starts at its start value here, and the input buffer fills on
    /// the first read rather than at once, so that starting cannot fail.
    explicit jpeg_decoder(IOStream& stream)
        : input_(stream),
          markers_(input_, tables_, status_),
          entropy_(input_, markers_, tables_, frame_) {}

    std::optional<DecodedPixels> decode(int channels);

    Status status() const { return status_; }

private:
    enum class ScanStart { scan, endOfImage, failed };

    bool locate_sof_marker();
    bool init_frame();
    bool allocateBuffers();
    ScanStart init_scan();
    bool check_huff_tables();
    bool beginSequential();
    bool init_progressive();
    bool checkProgressiveScan();
    bool decode_next_row();
    void load_next_row(int row);
    void gatherMcu(int mcuX, int mcuY);
    void transformMcu(int mcu);
    void transform_mcu_expand(int mcu);
    bool find_eoi();

    bool fail(Status status) {
        status_ = status;
        return false;
    }
    /// For a step that may have failed without saying why.
    bool failUnlessSet(Status status) {
        if (status_ == Status::good) status_ = status;
        return false;
    }

    Status status_ = Status::good;
    Input input_;
    Tables tables_;
    MarkerReader markers_;
    Frame frame_;
    Scan scan_;
    EntropyDecoder entropy_;

    /// The coefficients of one MCU, zero between uses, and each block's zig-zag count.
    Buffer<int16_t> mcuBlocks_;
    std::array<uint8_t, kMaxMcuBlocks> counts_{};
    /// One MCU row of samples, MCU after MCU.
    Buffer<uint8_t> samples_;
    size_t samplesPerMcu_ = 0;
};

bool jpeg_decoder::locate_sof_marker() {
    if (!markers_.locate_soi_marker()) return false;
    const std::optional<uint8_t> code = markers_.process_markers(false);
    if (!code) return failUnlessSet(Status::unsupportedFrame);
    switch (*code) {
        case marker::kBaseline:
        case marker::kExtended: break;
        case marker::kProgressive: frame_.progressive = true; break;
        case marker::kArithmetic: return fail(Status::arithmeticCoding);
        default: return fail(Status::unsupportedFrame);
    }
    return markers_.read_sof_marker(frame_);
}

bool jpeg_decoder::init_frame() {
    const Status setUp = frame_.setUp();
    return (setUp == Status::good || fail(setUp)) && allocateBuffers();
}

bool jpeg_decoder::allocateBuffers() {
    const int sampleBlocks =
        frame_.layout == Layout::h2v2 ? kUpsampledMcuBlocks : frame_.blocksPerMcu;
    samplesPerMcu_ = size_t(sampleBlocks) * kBlockSize;
    samples_ = Buffer<uint8_t>::allocate(samplesPerMcu_ * frame_.mcusAcross);
    mcuBlocks_ = Buffer<int16_t>::allocateZeroed(size_t(frame_.blocksPerMcu) * kBlockSize);
    if (!samples_ || !mcuBlocks_) return fail(Status::outOfMemory);
    if (!frame_.progressive) return true;
    for (int c = 0; c < frame_.componentCount; ++c) {
        Component& component = frame_.components[c];
        component.coefficients = coeff_buf_open(frame_.mcusAcross * component.horizontal,
                                                frame_.mcusDown * component.vertical);
        if (!component.coefficients.data) return fail(Status::outOfMemory);
    }
    return true;
}

jpeg_decoder::ScanStart jpeg_decoder::init_scan() {
    const std::optional<uint8_t> code = markers_.process_markers(false);
    if (!code) return ScanStart::failed;
    if (*code == marker::kEndOfImage) return ScanStart::endOfImage;
    if (*code != marker::kStartOfScan) {
        fail(Status::unexpectedMarker);
        return ScanStart::failed;
    }
    if (!markers_.read_sos_marker(frame_, scan_)) return ScanStart::failed;
    if (!frame_.progressive) scan_ = {scan_.componentCount, scan_.components};
    scan_.calc_mcu_block_order(frame_);

    if (!check_huff_tables()) return ScanStart::failed;
    for (const uint8_t c : std::span(scan_.components).first(scan_.componentCount)) {
        const int table = frame_.components[c].quantizationTable;
        if (table >= kQuantizationTables || !tables_.hasQuantization[table]) {
            fail(Status::undefinedQuantizationTable);
            return ScanStart::failed;
        }
    }
    entropy_.begin(scan_);
    return ScanStart::scan;
}

/// The scan's components have the tables that it needs, and every table defined is a prefix code.
bool jpeg_decoder::check_huff_tables() {
    for (const uint8_t c : std::span(scan_.components).first(scan_.componentCount)) {
        const Component& component = frame_.components[c];
        const bool needsDC = scan_.spectralStart == 0;
        const bool needsAC = scan_.spectralEnd > 0;
        if ((needsDC &&
             (component.dcTable >= kHuffmanSlots || !tables_.hasHuffman[component.dcTable])) ||
            (needsAC &&
             (component.acTable >= kHuffmanSlots || !tables_.hasHuffman[component.acTable]))) {
            return fail(Status::undefinedHuffmanTable);
        }
    }
    for (int slot = 0; slot < kHuffmanSlots; ++slot) {
        if (tables_.hasHuffman[slot] && !tables_.isPrefixCode[slot]) {
            return fail(Status::badHuffmanCounts);
        }
    }
    return true;
}

bool jpeg_decoder::beginSequential() {
    switch (init_scan()) {
        case ScanStart::scan: break;
        case ScanStart::endOfImage: return fail(Status::unexpectedMarker);
        case ScanStart::failed: return failUnlessSet(Status::unexpectedMarker);
    }
    // Later scans are not read, so the first must hold every component; in whatever order it
    // lists them, each block lands in its component's place.
    return scan_.componentCount == frame_.componentCount || fail(Status::incompleteScan);
}

bool jpeg_decoder::checkProgressiveScan() {
    const Scan& scan = scan_;
    if (scan.spectralEnd < scan.spectralStart || scan.spectralEnd >= kBlockSize ||
        (scan.spectralStart > 0 && scan.componentCount != 1) ||
        (scan.spectralStart == 0 && scan.spectralEnd != 0)) {
        return fail(Status::badSpectralSelection);
    }
    if (scan.approximationHigh != 0 && scan.approximationHigh != scan.approximationLow + 1) {
        return fail(Status::badSuccessiveApproximation);
    }
    return true;
}

bool jpeg_decoder::init_progressive() {
    for (;;) {
        switch (init_scan()) {
            case ScanStart::scan: break;
            case ScanStart::endOfImage: return true;
            // A marker that has no place between scans ends the image where it stands.
            case ScanStart::failed: return status_ == Status::good;
        }
        if (!checkProgressiveScan() || !entropy_.decodeProgressiveScan()) return false;
    }
}

void jpeg_decoder::gatherMcu(int mcuX, int mcuY) {
    for (int c = 0; c < frame_.componentCount; ++c) {
        Component& component = frame_.components[c];
        const auto& quantization = tables_.quantization[component.quantizationTable];
        const int count = component.horizontal * component.vertical;
        for (int b = 0; b < count; ++b) {
            const int slot = frame_.firstBlockOf(c) + b;
            const int16_t* source =
                component.block(mcuX * component.horizontal + b % component.horizontal,
                                mcuY * component.vertical + b / component.horizontal);
            int16_t* target = mcuBlocks_.data() + slot * kBlockSize;
            int last = kBlockSize - 1;
            while (last > 0 && source[kZigZag[last]] == 0) --last;
            for (int k = 0; k <= last; ++k) {
                target[kZigZag[k]] = int16_t(source[kZigZag[k]] * quantization[k]);
            }
            counts_[slot] = uint8_t(last + 1);
        }
    }
}

/// The 2x2 layout: the four luma blocks, then each chroma block as the four blocks of its area.
void jpeg_decoder::transform_mcu_expand(int mcu) {
    constexpr int kLumaBlocks = 4;
    uint8_t* samples = samples_.data() + mcu * samplesPerMcu_;
    const int16_t* blocks = mcuBlocks_.data();
    for (int j = 0; j < kLumaBlocks; ++j) {
        idct(blocks + j * kBlockSize, counts_[j], samples + j * kBlockSize);
    }
    for (int j = kLumaBlocks; j < frame_.blocksPerMcu; ++j) {
        const int target = kLumaBlocks + (j - kLumaBlocks) * 4;
        upsampleTransform(blocks + j * kBlockSize, counts_[j], samples + target * kBlockSize);
    }
}

void jpeg_decoder::transformMcu(int mcu) {
    int16_t* blocks = mcuBlocks_.data();
    if (frame_.layout == Layout::h2v2) {
        transform_mcu_expand(mcu);
    } else {
        uint8_t* samples = samples_.data() + mcu * samplesPerMcu_;
        for (int j = 0; j < frame_.blocksPerMcu; ++j) {
            idct(blocks + j * kBlockSize, counts_[j], samples + j * kBlockSize);
        }
    }
    for (int j = 0; j < frame_.blocksPerMcu; ++j) {
        int16_t* block = blocks + j * kBlockSize;
        for (int k = 0; k < counts_[j]; ++k) block[kZigZag[k]] = 0;
    }
}

/// The next MCU row of a sequential scan, from its data.
bool jpeg_decoder::decode_next_row() {
    for (int mcu = 0; mcu < frame_.mcusAcross; ++mcu) {
        if (!entropy_.decodeMcu(mcuBlocks_.data(), counts_.data())) return false;
        transformMcu(mcu);
    }
    return true;
}

/// MCU row `row` of a progressive image, from the coefficients of all its scans.
void jpeg_decoder::load_next_row(int row) {
    for (int mcu = 0; mcu < frame_.mcusAcross; ++mcu) {
        gatherMcu(mcu, row);
        transformMcu(mcu);
    }
}

bool jpeg_decoder::find_eoi() {
    return markers_.process_markers(true) || failUnlessSet(Status::unexpectedMarker);
}

std::optional<DecodedPixels> jpeg_decoder::decode(int channels) {
    if (!locate_sof_marker() || !init_frame()) return std::nullopt;
    if (!(frame_.progressive ? init_progressive() : beginSequential())) return std::nullopt;

    if (channels == 0) channels = frame_.componentCount;
    std::optional<DecodedPixels> pixels = DecodedPixels::allocate(
        pixelTypeFor(channels, rarez::Component::uint8), frame_.width, frame_.height);
    if (!pixels) {
        fail(Status::outOfMemory);
        return std::nullopt;
    }
    const LineConverter convert = lineConverterFor(frame_.layout, channels);
    for (int row = 0; row < frame_.mcusDown; ++row) {
        if (frame_.progressive) {
            load_next_row(row);
        } else if (!decode_next_row()) {
            return std::nullopt;
        }
        const bool isLast = row == frame_.mcusDown - 1;
        if (isLast && !frame_.progressive && !find_eoi()) return std::nullopt;
        const int top = row * frame_.mcuHeight;
        const int lines = std::min(frame_.mcuHeight, frame_.height - top);
        for (int line = 0; line < lines; ++line) {
            convert(samples_.data(), samplesPerMcu_, line, frame_.width, pixels->row(top + line));
        }
    }
    pixels->pixelAspectRatio = tables_.density.pixelAspectRatio;
    pixels->verticalDPI = tables_.density.verticalDPI;
    return pixels;
}

}  // namespace

std::optional<DecodedPixels> decompress_jpeg_image_from_stream(IOStream& stream, int channels,
                                                               Status* status) {
    // The line converters write 1, 3 or 4 bytes a pixel, and nothing else has room made for it.
    if (channels != 0 && channels != 1 && channels != 3 && channels != 4) return std::nullopt;
    jpeg_decoder decoder(stream);
    std::optional<DecodedPixels> pixels = decoder.decode(channels);
    if (status) *status = decoder.status();
    return pixels;
}

}  // namespace jpeg

void loadJPEG(Image& image, IOStream& stream, int flags) {
    if (!checkLoadFlags(image, flags)) return;
    // Grey with alpha is not decoded directly: the final conversion makes it.
    const int requested = requestedChannels(flags);
    const int channels = requested == 2 ? 0 : requested;
    finishLoad(image, jpeg::decompress_jpeg_image_from_stream(stream, channels), flags);
}

}  // namespace rarez
