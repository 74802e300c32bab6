#include "ravok/gui/scaled_image.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "rarez/image.h"

namespace ravok {

OwnedImage<RGBA8> decodeEmbeddedPicture(std::span<const uint8_t> encoded) {
    rarez::Image decoded;
    decoded.loadFromMemory(encoded, rarez::kLoadRgba8);
    return OwnedImage<RGBA8>(std::move(decoded));
}

ImageRef<const RGBA8> ScaledImage::at(int width, int height) {
    dropUnlessAt(width, height);
    if (source_.w == width && source_.h == height) return source_;
    if (scaled_.bounds().empty()) {
        scaled_.size(width, height);
        ImageResizer::resizeImage(source_, scaled_.toRef(), method_);
    }
    return scaled_.toRef();
}

void ScaledImage::dropUnlessAt(int width, int height) {
    if (scaled_.width() != width || scaled_.height() != height) scaled_ = {};
}

Filmstrip::Filmstrip(ImageRef<const RGBA8> strip, int numFrames, const ResizeMethod& method) {
    assert(numFrames >= 1);
    const int frameHeight = strip.h / numFrames;
    frames_.reserve(numFrames);
    for (int frame = 0; frame < numFrames; ++frame) {
        const Box area = Box::rectangle(0, frame * frameHeight, strip.w, frameHeight);
        frames_.pushBack({strip.crop(area), method});
    }
}

void Filmstrip::setFrameSize(int width, int height) {
    width_ = width;
    height_ = height;
    for (ScaledImage& frame : frames_) frame.dropUnlessAt(width, height);
}

int Filmstrip::frameAt(double normalized) const {
    const auto lastFrame = static_cast<float>(frames_.size() - 1);
    const float frame = std::round(lastFrame * static_cast<float>(normalized));
    return static_cast<int>(std::fmin(std::fmax(frame, 0.0F), lastFrame));  // NaN gives 0
}

}  // namespace ravok
