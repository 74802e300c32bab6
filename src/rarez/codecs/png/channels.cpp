#include "rarez/codecs/png/channels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <type_traits>

namespace rarez::png {
namespace {

template <class Sample, size_t Channels>
using Pixel = std::array<Sample, Channels>;

template <class Sample>
constexpr Sample kOpaque = std::numeric_limits<Sample>::max();

/// A new picture of `convert(pixel)` for each pixel of the type `In`, of the same physical size.
template <class In, class Convert>
std::optional<DecodedPixels> mapPixels(const DecodedPixels& source, Convert convert) {
    using Out = std::invoke_result_t<Convert, In>;
    const bool isWide = sizeof(typename Out::value_type) == 2;
    const PixelType type =
        pixelTypeFor(std::tuple_size_v<Out>, isWide ? Component::uint16 : Component::uint8);
    std::optional<DecodedPixels> target =
        DecodedPixels::allocate(type, source.width, source.height);
    if (!target) return std::nullopt;
    target->pixelAspectRatio = source.pixelAspectRatio;
    target->verticalDPI = source.verticalDPI;

    const uint8_t* from = source.bytes.data();
    uint8_t* to = target->bytes.data();
    for (size_t i = source.pixelCount(); i > 0; --i, from += sizeof(In), to += sizeof(Out)) {
        In in;
        std::memcpy(&in, from, sizeof in);
        const Out out = convert(in);
        std::memcpy(to, &out, sizeof out);
    }
    return target;
}

/// Calls `visit` with a pixel of that many channels, for its type alone.
template <class Sample, class Visit>
auto withPixelOf(int channels, Visit visit) {
    switch (channels) {
        case 1: return visit(Pixel<Sample, 1>{});
        case 2: return visit(Pixel<Sample, 2>{});
        case 3: return visit(Pixel<Sample, 3>{});
        default: return visit(Pixel<Sample, 4>{});
    }
}

template <class Visit>
auto withPixelOf(PixelType type, Visit visit) {
    const PixelTraits traits = traitsOf(type);
    return traits.component == Component::uint16 ? withPixelOf<uint16_t>(traits.channels(), visit)
                                                 : withPixelOf<uint8_t>(traits.channels(), visit);
}

template <size_t To, class Sample, size_t From>
Pixel<Sample, To> withChannels(Pixel<Sample, From> in) {
    Pixel<Sample, To> out{};
    if constexpr (To >= 3) {
        for (size_t c = 0; c < 3; ++c) out[c] = in[From >= 3 ? c : 0];
    } else if constexpr (From >= 3) {
        out[0] = Sample((77 * in[0] + 150 * in[1] + 29 * in[2]) >> 8);
    } else {
        out[0] = in[0];
    }
    if (To % 2 == 0) out.back() = From % 2 == 0 ? in.back() : kOpaque<Sample>;
    return out;
}

template <class Sample, size_t Channels>
auto withKeyedAlpha(Pixel<Sample, Channels> in, const ColourKey& key) {
    constexpr size_t kColours = Channels >= 3 ? 3 : 1;
    auto out = withChannels<kColours + 1>(in);
    if (std::equal(in.begin(), in.begin() + kColours, key.begin())) out.back() = 0;
    return out;
}

template <class Sample, size_t Channels>
auto withOtherDepth(Pixel<Sample, Channels> in) {
    constexpr bool kIsWide = sizeof(Sample) == 2;
    Pixel<std::conditional_t<kIsWide, uint8_t, uint16_t>, Channels> out;
    for (size_t c = 0; c < Channels; ++c) out[c] = kIsWide ? in[c] >> 8 : in[c] << 8 | in[c];
    return out;
}

}  // namespace

std::optional<DecodedPixels> pngdec_expand_palette(DecodedPixels indices, const Palette& palette,
                                                   int channels) {
    using Index = Pixel<uint8_t, 1>;
    const auto rgba = [&palette](Index index) { return palette.entries[index[0]]; };
    const auto rgb = [&rgba](Index index) { return withChannels<3>(rgba(index)); };
    return channels == 4 ? mapPixels<Index>(indices, rgba) : mapPixels<Index>(indices, rgb);
}

std::optional<DecodedPixels> applyColourKey(DecodedPixels pixels, const ColourKey& key) {
    return withPixelOf(pixels.type, [&]<class In>(In) {
        return mapPixels<In>(pixels, [&key](In in) { return withKeyedAlpha(in, key); });
    });
}

std::optional<DecodedPixels> pngdec_convert_format(DecodedPixels pixels, int channels) {
    if (channels == pixelTypeNumChannels(pixels.type)) return pixels;
    return withPixelOf(pixels.type, [&]<class In>(In) {
        return withPixelOf<typename In::value_type>(channels, [&]<class Out>(Out) {
            return mapPixels<In>(pixels,
                                 [](In in) { return withChannels<std::tuple_size_v<Out>>(in); });
        });
    });
}

std::optional<DecodedPixels> convertDepth(DecodedPixels pixels, Component component) {
    if (component == traitsOf(pixels.type).component) return pixels;
    return withPixelOf(pixels.type, [&]<class In>(In) {
        return mapPixels<In>(pixels, [](In in) { return withOtherDepth(in); });
    });
}

}  // namespace rarez::png
