#include "flate/inflate_stream.h"

#include <algorithm>
#include <new>
#include <utility>

namespace flate {
namespace {

void advanceOutput(flate_stream& stream, size_t count) {
    stream.output = stream.output.subspan(count);
    stream.totalOutputProduced += count;
}

/// Runs the core over the stream's input, and answers how many bytes it produced.
size_t runCore(flate_stream& stream, std::span<uint8_t> output, size_t position, unsigned flags) {
    InflateState& state = stream.inflateState[0];
    const InflateProgress progress =
        state.core.inflate_decompress(stream.input, output, position, flags);
    stream.input = stream.input.subspan(progress.consumed);
    stream.totalInputConsumed += progress.consumed;
    stream.adler32 = state.core.adler32();
    state.lastStatus = progress.status;
    return progress.produced;
}

Result inflateAtOnce(flate_stream& stream, unsigned flags) {
    advanceOutput(stream, runCore(stream, stream.output, 0, flags | inflateFlagWholeOutput));
    InflateStatus& status = stream.inflateState[0].lastStatus;
    if (isFailure(status)) return Result::dataError;
    if (status == InflateStatus::done) return Result::streamEnd;
    // The history went to the caller and not into the dictionary, so there is no going on.
    status = InflateStatus::malformed;
    return Result::bufferError;
}

void deliverPending(flate_stream& stream) {
    InflateState& state = stream.inflateState[0];
    const size_t count = std::min(state.pending, stream.output.size());
    std::copy_n(&state.dictionary[state.readOffset], count, stream.output.data());
    advanceOutput(stream, count);
    state.pending -= count;
    state.readOffset = (state.readOffset + count) % kWindowSize;
}

Result inflateThroughDictionary(flate_stream& stream, unsigned flags) {
    InflateState& state = stream.inflateState[0];
    const bool hadNothingToDo = stream.input.empty() && state.pending == 0;
    if (!state.isFinishing) flags |= inflateFlagMoreInput;

    deliverPending(stream);
    while (state.pending == 0 && state.lastStatus != InflateStatus::done) {
        state.pending = runCore(stream, state.dictionary, state.readOffset, flags);
        deliverPending(stream);
        if (isFailure(state.lastStatus)) return Result::dataError;
        if (state.lastStatus == InflateStatus::needsMoreInput) {
            return hadNothingToDo ? Result::bufferError : Result::ok;
        }
    }
    if (state.pending == 0) return Result::streamEnd;
    return state.isFinishing ? Result::bufferError : Result::ok;
}

}  // namespace

Result flate_stream::open(int windowBits) {
    if (windowBits != kZlibStream && windowBits != kRawStream) return Result::parameterError;
    if (!inflateState.resize(1)) return Result::outOfMemory;
    new (inflateState.data()) InflateState;
    inflateState[0].hasZlibHeader = windowBits == kZlibStream;
    totalInputConsumed = totalOutputProduced = 0;
    adler32 = kInitialAdler;
    return Result::ok;
}

Result flate_inflate(flate_stream& stream, Flush flush, unsigned extraFlags) {
    const bool finishes = flush == Flush::finish;
    const bool isKnown = finishes || (flush >= Flush::none && flush <= Flush::sync);
    if (!stream.inflateState || !isKnown) return Result::streamError;
    InflateState& state = stream.inflateState[0];
    if (isFailure(state.lastStatus)) return Result::dataError;
    if (state.isFinishing && !finishes) return Result::streamError;
    state.isFinishing = finishes;

    const unsigned flags = extraFlags | (state.hasZlibHeader ? inflateFlagZlibHeader : 0);
    const bool isFirstCall = std::exchange(state.isFirstCall, false);
    return isFirstCall && finishes ? inflateAtOnce(stream, flags)
                                   : inflateThroughDictionary(stream, flags);
}

UncompressOutcome flate_uncompress(std::span<uint8_t> output, std::span<const uint8_t> input,
                                   int windowBits, bool skipAdler) {
    if (std::max(output.size(), input.size()) > UINT32_MAX) return {Result::parameterError};
    flate_stream stream;
    if (const Result opened = stream.open(windowBits); opened != Result::ok) return {opened};
    stream.input = input;
    stream.output = output;
    Result result = flate_inflate(stream, Flush::finish,
                                  skipAdler ? inflateFlagSkipAdler : inflateFlagComputeAdler);
    if (result == Result::streamEnd) result = Result::ok;
    // The output ran out in the middle of the data, where a zlib stream still owes its trailer: if
    // the input has run out too, the stream was cut short, and more room would not help. A raw
    // stream may already hold its last codes among the bits read, so it gets the room.
    const bool isCut = stream.input.empty() && stream.inflateState[0].hasZlibHeader;
    if (result == Result::bufferError && isCut) result = Result::dataError;
    return {result, stream.totalInputConsumed, stream.totalOutputProduced};
}

}  // namespace flate
