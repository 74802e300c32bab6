// Writes small QOIX and SQZ files into <folder>/qoix and <folder>/sqz, for the fuzzers to start
// from: no other program here writes either format.

#include <filesystem>
#include <fstream>
#include <string>

#include "support/pictures.h"
#include "support/qoix_encoder.h"
#include "support/sqz_encoder.h"

namespace {

using support::Bytes;

void write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// Smooth colour with a step and some alpha, `channels` values a pixel.
std::vector<uint16_t> samples(const support::QoixHeader& h) {
    const int maximum = h.bitDepth == 8 ? 255 : 1023;
    std::vector<uint16_t> values;
    for (uint32_t y = 0; y < h.height; ++y) {
        for (uint32_t x = 0; x < h.width; ++x) {
            for (int c = 0; c < h.channels; ++c) {
                values.push_back(
                    uint16_t((x * 9 + y * 5 + c * 70 + (x > 5 ? 90 : 0)) % (maximum + 1)));
            }
        }
    }
    return values;
}

void writeQoix(const std::filesystem::path& folder) {
    for (const uint8_t depth : {8, 10}) {
        for (const uint8_t channels : {1, 2, 3, 4}) {
            const support::QoixHeader header{.width = 12,
                                             .height = 5,
                                             .version = uint8_t(depth == 10 ? 2 : 1),
                                             .channels = channels,
                                             .bitDepth = depth,
                                             .alphaMode = uint8_t(channels == 4 ? 2 : 0)};
            const Bytes plain = support::encodeQoix(header, samples(header));
            const std::string name = std::to_string(depth) + "_" + std::to_string(channels);
            write(folder / (name + ".qoix"), plain);
            write(folder / (name + "_lz4.qoix"), support::wrapInLz4(plain));
        }
    }
}

void writeSqz(const std::filesystem::path& folder) {
    using rarez::sqz::ColourMode;
    using rarez::sqz::ScanOrder;
    const Bytes rgba = support::pixelsOf(support::photograph(16, 12));
    for (const ColourMode mode :
         {ColourMode::grey, ColourMode::ycocgR, ColourMode::oklab, ColourMode::logL1}) {
        for (const ScanOrder order :
             {ScanOrder::raster, ScanOrder::snake, ScanOrder::morton, ScanOrder::hilbert}) {
            const support::SqzSettings s{16, 12, mode, 1, order, order == ScanOrder::snake};
            std::vector<int16_t> planes(3 * 16 * 12);
            for (size_t i = 0; i < 16 * 12; ++i) {
                for (size_t c = 0; c < 3; ++c)
                    planes[c * 16 * 12 + i] = int16_t(rgba[4 * i + c] - 128);
            }
            if (mode == ColourMode::grey) planes.resize(16 * 12);
            write(folder / (std::to_string(int(mode)) + "_" + std::to_string(int(order)) + ".sqz"),
                  support::encodeSqzPlanes(s, planes));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "qoix");
    std::filesystem::create_directories(folder / "sqz");
    writeQoix(folder / "qoix");
    writeSqz(folder / "sqz");
    return 0;
}
