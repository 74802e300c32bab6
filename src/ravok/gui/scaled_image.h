#pragma once

// A widget's pictures at its present size. Each is scaled when it is first shown at that size; at
// its own size it is shown in place. The source is only borrowed, so widgets can share one.

#include <cstdint>
#include <span>

#include "ravok/core/vec.h"
#include "ravok/graphics/image.h"
#include "ravok/gui/image_resizer.h"

namespace ravok {

/// Decodes a picture that is part of the program, with straight alpha. Failure stops the process.
OwnedImage<RGBA8> decodeEmbeddedPicture(std::span<const uint8_t> encoded);

class ScaledImage {
public:
    ScaledImage(ImageRef<const RGBA8> source, const ResizeMethod& method)
        : source_(source), method_(method) {}

    /// Valid until another size is asked for.
    ImageRef<const RGBA8> at(int width, int height);

    /// Frees the scaled copy if it has another size than this.
    void dropUnlessAt(int width, int height);

private:
    ImageRef<const RGBA8> source_;
    ResizeMethod method_;
    OwnedImage<RGBA8> scaled_;
};

/// A vertical stack of equally tall frames, which show a control from value 0 (on top) to 1.
class Filmstrip {
public:
    /// `numFrames` is at least 1, and divides the height of `strip`.
    Filmstrip(ImageRef<const RGBA8> strip, int numFrames, const ResizeMethod& method);

    /// Frees the frames that were scaled to another size.
    void setFrameSize(int width, int height);

    /// round((numFrames - 1) * normalized), within the strip.
    int frameAt(double normalized) const;

    /// The frame at the present size.
    ImageRef<const RGBA8> cacheImage(int frame) { return frames_[frame].at(width_, height_); }

private:
    Vec<ScaledImage> frames_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ravok
