#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "flate/format.h"
#include "flate/lz_codes.h"

namespace flate {

/// The input around the compressor's cursor, and an index of where its byte triples occurred.
///
///     | history, up to 32 KiB | look-ahead |
///                             ^ cursor
///
/// The index holds only the low 16 bits of stream positions. That makes old entries ambiguous, but
/// they are no more than hints: every candidate is compared with the bytes themselves.
class Dictionary {
public:
    /// Forgets all bytes. There must be no look-ahead, unless the stream is abandoned.
    void clearHistory() { cursor_ = end_ = indexed_ = position_ = 0; }

    void clearIndex() {
        latest_ = {};
        previous_ = {};
    }

    /// Appends to the look-ahead, and answers how many bytes there was room for.
    size_t append(std::span<const uint8_t> input) {
        if (end_ == kCapacity && cursor_ > 2 * kWindowSize) {
            const size_t dropped = cursor_ - kWindowSize;
            std::memmove(bytes_.data(), &bytes_[dropped], end_ - dropped);
            cursor_ -= dropped;
            end_ -= dropped;
        }
        const size_t count = std::min(input.size(), kCapacity - end_);
        std::copy_n(input.data(), count, &bytes_[end_]);
        end_ += count;
        return count;
    }

    const uint8_t* cursor() const { return &bytes_[cursor_]; }
    size_t lookAhead() const { return end_ - cursor_; }
    size_t history() const { return std::min(cursor_, kWindowSize); }
    size_t position() const { return position_; }

    void advance(size_t count) {
        cursor_ += count;
        position_ += count;
    }

    /// The longest match that beats `lengthToBeat`, among earlier places with the same hash.
    /// A place that has to be compared in full uses up one of `probes`, any other a little less.
    Match deflate_find_match(unsigned lengthToBeat, unsigned probes) {
        const unsigned limit = maxLength();
        unsigned bestLength = std::max(lengthToBeat, kMinMatch - 1);
        if (bestLength >= limit) return {};
        indexUpToCursor();

        const size_t reach = history();
        const uint8_t* const here = cursor();
        const auto position = uint16_t(position_);
        Match best;
        uint16_t candidate = previous_[position % kWindowSize];
        size_t lastDistance = 0;
        int budget = int(probes) * kProbeCost;
        for (;;) {
            // A longer match must agree where the best one ended, and most places do not.
            const auto ending = load<uint16_t>(here + bestLength - 1);
            size_t distance = 0;
            do {
                distance = uint16_t(position - candidate);
                // Places lie ever further back, up to the reach; anything else is a stale entry.
                if (budget <= 0 || distance - lastDistance - 1 >= reach - lastDistance) return best;
                lastDistance = distance;
                candidate = previous_[candidate % kWindowSize];
                budget -= kGlanceCost;
            } while (load<uint16_t>(here - distance + bestLength - 1) != ending);

            budget -= kProbeCost - kGlanceCost;
            const unsigned length = commonLength(here, here - distance, limit);
            if (length > bestLength) {
                best = {bestLength = length, unsigned(distance)};
                if (length == limit) return best;
            }
        }
    }

    /// Tries only the last place with the same short hash, and indexes only the cursor.
    Match findQuickly() {
        const uint32_t triple = load<uint32_t>(cursor()) & 0xFFFFFF;
        uint16_t& latest = latest_[(triple ^ triple >> 17) % kQuickHashSize];
        const size_t distance = uint16_t(position_ - latest);
        latest = uint16_t(position_);
        return matchAt(distance);
    }

    /// The match at one given distance, if there is one.
    Match matchAt(size_t distance) const {
        if (distance == 0 || distance > history()) return {};
        const unsigned length = commonLength(cursor(), cursor() - distance, maxLength());
        return length >= kMinMatch ? Match{length, unsigned(distance)} : Match{};
    }

private:
    static constexpr size_t kCapacity = 3 * kWindowSize;
    static constexpr size_t kHashSize = 32768;
    static constexpr size_t kQuickHashSize = 4096;
    static constexpr int kProbeCost = 3;
    static constexpr int kGlanceCost = 2;

    template <class Word>
    static Word load(const uint8_t* bytes) {
        Word word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    }

    /// May look at up to a word beyond `limit`.
    static unsigned commonLength(const uint8_t* a, const uint8_t* b, unsigned limit) {
        for (unsigned length = 0; length < limit; length += sizeof(uint64_t)) {
            const uint64_t difference = load<uint64_t>(a + length) ^ load<uint64_t>(b + length);
            if (difference != 0) return std::min(length + std::countr_zero(difference) / 8, limit);
        }
        return limit;
    }

    unsigned maxLength() const { return unsigned(std::min<size_t>(lookAhead(), kMaxMatch)); }

    /// Catches up on the positions that matches have skipped. Needs three bytes of look-ahead.
    void indexUpToCursor() {
        const size_t first = std::max(indexed_, position_ - history());
        const uint8_t* bytes = cursor() - (position_ - first);
        for (size_t position = first; position <= position_; ++position, ++bytes) {
            uint16_t& latest = latest_[(bytes[0] << 10 ^ bytes[1] << 5 ^ bytes[2]) % kHashSize];
            previous_[position % kWindowSize] = latest;
            latest = uint16_t(position);
        }
        indexed_ = position_ + 1;
    }

    size_t cursor_ = 0;  ///< in `bytes_`
    size_t end_ = 0;
    size_t position_ = 0;  ///< of the cursor in the stream
    size_t indexed_ = 0;   ///< the first stream position that is not in the index
    std::array<uint16_t, kHashSize> latest_{};
    std::array<uint16_t, kWindowSize> previous_{};  ///< the one before with the same hash
    std::array<uint8_t, kCapacity + sizeof(uint64_t)> bytes_{};
};

}  // namespace flate
