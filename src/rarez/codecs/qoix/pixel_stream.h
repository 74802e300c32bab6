#pragma once

// What the four codecs share around their codes: the current pixel, the run that repeats it, and
// the state of the code stream.

#include <cstdint>

namespace rarez::qoix {

/// Where a code stream stands after a pixel. Once it is anything but `decoding` or `rowEnded`,
/// no more codes are read and every later pixel repeats the current one. Which codes can end a
/// row or the data, or are undefined, is each codec's own, and so is what the row in progress
/// keeps at an end code: a codec that writes its rows out from a row buffer drops that row,
/// one that writes each pixel as it goes keeps the pixels before the code.
enum class StreamState {
    decoding,
    rowEnded,   ///< an end-of-row code: the rest of this row repeats the pixel before it
    exhausted,  ///< the data ran out, or no whole code was left in it
    ended,      ///< an end-of-data code
    invalid,    ///< an undefined code: the picture is refused
};

/// The frame of a codec's decoder. `Codec` derives from it and supplies
/// `StreamState readCodes(const Prediction&)`, which reads the codes of one pixel into `current`
/// and sets `repeats` when they are a run.
template <class Codec, class Pixel, class Prediction = Pixel>
class PixelStream {
public:
    explicit PixelStream(Pixel start) : current(start) {}

    /// Decodes the next pixel into `current`: from the run in progress, from codes, or not at
    /// all once the stream has stopped.
    StreamState next(const Prediction& prediction) {
        if (repeats > 0) {
            --repeats;
        } else if (state_ == StreamState::decoding) {
            state_ = static_cast<Codec&>(*this).readCodes(prediction);
        }
        return state_;
    }

    /// An end-of-row code holds only for the row that it stands in.
    void startRow() {
        if (state_ == StreamState::rowEnded) state_ = StreamState::decoding;
    }

    Pixel current;

protected:
    uint32_t repeats = 0;  ///< pixels that a run code still owes

private:
    StreamState state_ = StreamState::decoding;
};

}  // namespace rarez::qoix
