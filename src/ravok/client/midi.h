#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ravok/core/vec.h"

namespace ravok {

struct MidiMessage {
    int32_t offset = 0;              ///< frames from the start of the host's block
    std::array<uint8_t, 4> bytes{};  ///< status, two data bytes, 0

    bool operator==(const MidiMessage&) const = default;
};

/// Holds messages until their frame comes. They leave in the order of their offsets, and those
/// with equal offsets in the order of arrival.
class MidiQueue {
public:
    /// The queue allocates only when more messages than this wait at once.
    static constexpr size_t kReservedMessages = 1024;

    MidiQueue() { heap_.reserve(kReservedMessages); }

    size_t size() const { return heap_.size(); }
    void reset();

    /// The message's offset counts from the frames that have elapsed so far.
    void enqueue(MidiMessage message);

    /// Lets `frames` elapse and appends the messages that fall into them to `due`, with offsets
    /// that count from `firstOffset` for the first of those frames.
    void drain(int frames, int firstOffset, Vec<MidiMessage>& due);

private:
    struct Entry {
        int64_t frame;
        int64_t order;
        std::array<uint8_t, 4> bytes;
    };

    static bool comesAfter(const Entry& a, const Entry& b);

    Vec<Entry> heap_;
    int64_t framesElapsed_ = 0;
    int64_t insertionCount_ = 0;
};

}  // namespace ravok
