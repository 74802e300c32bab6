#pragma once

#include <cstdint>
#include <type_traits>

#include "ravok/graphics/image_ref.h"
#include "resampler/resampler.h"

namespace ravok {

/// How the resampler is to treat a picture.
struct ResizeMethod {
    resampler_pixel_layout layout;
    resampler_datatype type;
    resampler_filter filter;
    resampler_edge edge = RESAMPLER_EDGE_CLAMP;
};

/// Filters the four channels of `RGBA8` alike, as plain numbers.
inline constexpr ResizeMethod kResizePlainChannels{RESAMPLER_4CHANNEL, RESAMPLER_TYPE_UINT8,
                                                   RESAMPLER_FILTER_MKS2013_HS};

/// Filters the colours of `RGBA8` in linear light, weighted by their alpha.
inline constexpr ResizeMethod kResizeSrgbWithAlpha{RESAMPLER_RGBA, RESAMPLER_TYPE_UINT8_SRGB,
                                                   RESAMPLER_FILTER_MKS2013_HS};

/// Scales pictures for widgets. It has no state, so any thread may use it.
class ImageResizer {
public:
    /// Fills `target` with the whole of `source`; at the same size, with an exact copy.
    /// `method` must describe `Pixel`. A picture that cannot be scaled comes out as zeros.
    template <class Pixel>
    static void resizeImage(ImageRef<const std::type_identity_t<Pixel>> source,
                            ImageRef<Pixel> target, const ResizeMethod& method) {
        if (source.bounds() == target.bounds()) return source.blitTo(target);
        if (target.bounds().empty()) return;
        if (!resampler_resize(source.pixels, source.w, source.h, static_cast<int32_t>(source.pitch),
                              target.pixels, target.w, target.h, static_cast<int32_t>(target.pitch),
                              method.layout, method.type, method.edge, method.filter)) {
            target.fillAll({});
        }
    }
};

}  // namespace ravok
