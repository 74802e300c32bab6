#include "rarez/codecs/sqz/scan.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "rarez/arithmetic.h"

namespace rarez::sqz {
namespace {

constexpr uint32_t kPreferredBlockWidth = 4;
constexpr uint32_t kPreferredBandHeight = 15;

/// Widths are tried around the preferred one (4, 5, 3, 6, 2, ...) until the row holds an odd
/// number of blocks, so that the walk of a band ends on the side where the next band begins.
uint32_t snakeBlockWidth(uint32_t width) {
    int64_t blockWidth = std::min(width, kPreferredBlockWidth);
    for (int64_t step = 1; ceilDiv(width, uint32_t(blockWidth)) % 2 == 0;
         step = step > 0 ? -(step + 1) : 1 - step) {
        blockWidth += step;
        if (blockWidth <= 0) blockWidth = 1;
        if (blockWidth > width) blockWidth = width;
    }
    return uint32_t(blockWidth);
}

/// Heights are tried around the preferred one (15, 17, 13, 19, ...) until the last band is
/// whole or odd, so that the walk of a block column ends where the next one begins.
uint32_t snakeBandHeight(uint32_t height) {
    int64_t bandHeight = std::min(height, kPreferredBandHeight);
    for (int64_t step = 2; height % bandHeight != 0 && height % bandHeight % 2 == 0;
         step = step > 0 ? -(step + 2) : 2 - step) {
        bandHeight += step;
        if (bandHeight == 0) bandHeight = 1;
        if (bandHeight > height || bandHeight < 0) bandHeight = height;
    }
    return uint32_t(bandHeight);
}

void placeSnake(SQZ_scan_context_t& scan) {
    const SQZ_scan_context_t::Snake& s = scan.snake;
    const bool bandReversed = s.band % 2 == 1;
    const uint32_t column = bandReversed ? s.blockColumns - 1 - s.column : s.column;
    const uint32_t blockWidth = column + 1 == s.blockColumns ? s.lastBlockWidth : s.blockWidth;
    const uint32_t bandHeight = s.band + 1 == s.bands ? s.lastBandHeight : s.bandHeight;
    const uint32_t row = column % 2 == 1 ? bandHeight - 1 - s.row : s.row;
    const uint32_t step = (row + s.band) % 2 == 1 ? blockWidth - 1 - s.step : s.step;
    scan.x = column * s.blockWidth + step;
    scan.y = s.band * s.bandHeight + row;
}

void placeMorton(SQZ_scan_context_t& scan) {
    const uint64_t t = scan.morton.counter;
    const uint32_t c = scan.morton.squareBits;
    uint32_t x = 0;
    uint32_t y = 0;
    for (uint32_t bit = 0; bit < c; ++bit) {
        x |= uint32_t(t >> (2 * bit) & 1) << bit;
        y |= uint32_t(t >> (2 * bit + 1) & 1) << bit;
    }
    const auto along = uint32_t(t >> (2 * c) << c);
    if (scan.width > scan.height) {
        x += along;
    } else {
        y += along;
    }
    scan.x = x;
    scan.y = y;
}

int32_t signOf(int32_t value) {
    return (value > 0) - (value < 0);
}

using Frame = SQZ_scan_context_t::Hilbert::Frame;

/// Pushes in reverse, so that the first part is expanded first. False when the stack is full,
/// which no subband of a valid picture can make.
bool push(SQZ_scan_context_t::Hilbert& h, std::initializer_list<Frame> parts) {
    if (h.pending + int(parts.size()) > SQZ_scan_context_t::Hilbert::kMaxFrames) return false;
    for (auto part = std::rbegin(parts); part != std::rend(parts); ++part) {
        h.frames[h.pending++] = *part;
    }
    return true;
}

/// Cuts a frame in two along its major direction when it is long, else in three.
bool split(SQZ_scan_context_t::Hilbert& h, const Frame& f) {
    const int32_t w = std::abs(f.ax + f.ay);
    const int32_t hgt = std::abs(f.bx + f.by);
    const int32_t dax = signOf(f.ax), day = signOf(f.ay);
    const int32_t dbx = signOf(f.bx), dby = signOf(f.by);
    int32_t ax2 = f.ax / 2, ay2 = f.ay / 2;
    int32_t bx2 = f.bx / 2, by2 = f.by / 2;
    if (2 * w > 3 * hgt) {
        if (w > 2 && (ax2 + ay2) % 2 != 0) ax2 += dax, ay2 += day;
        return push(h, {{f.x, f.y, ax2, ay2, f.bx, f.by},
                        {f.x + ax2, f.y + ay2, f.ax - ax2, f.ay - ay2, f.bx, f.by}});
    }
    if (hgt > 2 && (bx2 + by2) % 2 != 0) bx2 += dbx, by2 += dby;
    return push(h, {{f.x, f.y, bx2, by2, ax2, ay2},
                    {f.x + bx2, f.y + by2, f.ax, f.ay, f.bx - bx2, f.by - by2},
                    {f.x + (f.ax - dax) + (bx2 - dbx), f.y + (f.ay - day) + (by2 - dby), -bx2, -by2,
                     -(f.ax - ax2), -(f.ay - ay2)}});
}

}  // namespace

bool SQZ_scan_raster(SQZ_scan_context_t& scan) {
    if (++scan.x < scan.width) return true;
    scan.x = 0;
    return ++scan.y < scan.height;
}

bool SQZ_scan_snake(SQZ_scan_context_t& scan) {
    SQZ_scan_context_t::Snake& s = scan.snake;
    const bool bandReversed = s.band % 2 == 1;
    const uint32_t column = bandReversed ? s.blockColumns - 1 - s.column : s.column;
    const uint32_t blockWidth = column + 1 == s.blockColumns ? s.lastBlockWidth : s.blockWidth;
    const uint32_t bandHeight = s.band + 1 == s.bands ? s.lastBandHeight : s.bandHeight;
    if (++s.step == blockWidth) {
        s.step = 0;
        if (++s.row == bandHeight) {
            s.row = 0;
            if (++s.column == s.blockColumns) {
                s.column = 0;
                if (++s.band == s.bands) return false;
            }
        }
    }
    placeSnake(scan);
    return true;
}

bool SQZ_scan_morton(SQZ_scan_context_t& scan) {
    while (++scan.morton.counter < scan.morton.end) {
        placeMorton(scan);
        if (scan.x < scan.width && scan.y < scan.height) return true;
    }
    return false;
}

bool SQZ_scan_hilbert(SQZ_scan_context_t& scan) {
    SQZ_scan_context_t::Hilbert& h = scan.hilbert;
    for (;;) {
        if (h.lineLeft > 0) {
            --h.lineLeft;
            scan.x += h.stepX;
            scan.y += h.stepY;
            return true;
        }
        if (h.pending == 0) return false;
        const Frame f = h.frames[--h.pending];
        const int32_t w = std::abs(f.ax + f.ay);
        const int32_t hgt = std::abs(f.bx + f.by);
        if (hgt == 1 || w == 1) {
            // A line: its first position now, the others on the following calls.
            const bool alongMajor = hgt == 1;
            h.stepX = signOf(alongMajor ? f.ax : f.bx);
            h.stepY = signOf(alongMajor ? f.ay : f.by);
            h.lineLeft = uint32_t(alongMajor ? w : hgt) - 1;
            scan.x = uint32_t(f.x);
            scan.y = uint32_t(f.y);
            return true;
        }
        if (!split(h, f)) return false;
    }
}

int SQZ_scan_init(SQZ_scan_context_t& scan, ScanOrder order, uint32_t width, uint32_t height) {
    scan.width = width;
    scan.height = height;
    scan.x = scan.y = 0;
    switch (order) {
        case ScanOrder::raster: scan.next = SQZ_scan_raster; return 0;
        case ScanOrder::snake: {
            const uint32_t blockWidth = snakeBlockWidth(width);
            const uint32_t bandHeight = snakeBandHeight(height);
            const uint32_t lastWidth = width % blockWidth;
            const uint32_t lastHeight = height % bandHeight;
            scan.snake = {.blockWidth = blockWidth,
                          .lastBlockWidth = lastWidth == 0 ? blockWidth : lastWidth,
                          .blockColumns = ceilDiv(width, blockWidth),
                          .bandHeight = bandHeight,
                          .lastBandHeight = lastHeight == 0 ? bandHeight : lastHeight,
                          .bands = ceilDiv(height, bandHeight)};
            scan.next = SQZ_scan_snake;
            return 0;
        }
        case ScanOrder::morton: {
            const uint32_t squareBits = std::bit_width(std::min(width, height) - 1);
            const uint32_t longBits = std::bit_width(std::max(width, height) - 1);
            scan.morton = {squareBits, 0, uint64_t{1} << (squareBits + longBits)};
            scan.next = SQZ_scan_morton;
            return 0;
        }
        case ScanOrder::hilbert: {
            SQZ_scan_context_t::Hilbert& h = scan.hilbert;
            h.pending = 0;
            h.lineLeft = 0;
            const int32_t w = int32_t(width), hgt = int32_t(height);
            push(h, {width >= height ? Frame{0, 0, w, 0, 0, hgt} : Frame{0, 0, 0, hgt, w, 0}});
            scan.next = SQZ_scan_hilbert;
            return SQZ_scan_hilbert(scan) ? 0 : -2;
        }
    }
    return -2;
}

}  // namespace rarez::sqz
