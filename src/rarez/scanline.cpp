#include "rarez/scanline.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ravok/cpu/simd.h"

namespace rarez {
namespace {

namespace simd = ravok::simd;
using simd::F32x4;

/// Pixels are converted in groups, with one pixel to each lane of a vector.
constexpr int kGroupSize = 4;

constexpr bool goesThroughBytes(PixelType type) {
    const PixelTraits traits = traitsOf(type);
    return traits.component == Component::uint8 && traits.alpha != Alpha::premultiplied;
}

/// A group of pixels as they lie in memory.
template <PixelType Type>
struct Group {
    static constexpr PixelTraits kTraits = traitsOf(Type);
    static constexpr int kAlphaChannel = kTraits.channels() - 1;
    static constexpr bool kHasAlpha = kTraits.alpha != Alpha::none;
    static constexpr bool kIsFloat = kTraits.component == Component::float32;
    using Sample =
        std::tuple_element_t<size_t(kTraits.component), std::tuple<uint8_t, uint16_t, float>>;
    static constexpr float kFullScale = kIsFloat ? 1.0F : std::numeric_limits<Sample>::max();

    /// One channel of all the pixels, with full scale as 1.
    F32x4 normalised(int channel) const {
        using Lanes = std::conditional_t<kIsFloat, F32x4, simd::I32x4>;
        const Lanes lanes = {pixels[0][channel], pixels[1][channel], pixels[2][channel],
                             pixels[3][channel]};
        return __builtin_convertvector(lanes, F32x4) / kFullScale;
    }

    /// Sets one channel from values that already have this type's scale.
    void set(int channel, F32x4 scaled) {
        if constexpr (kIsFloat) {
            for (int i = 0; i < kGroupSize; ++i) pixels[i][channel] = scaled[i];
        } else {
            const auto rounded = simd::truncateToInt(simd::clamp(scaled + 0.5F, 0.0F, kFullScale));
            for (int i = 0; i < kGroupSize; ++i) pixels[i][channel] = Sample(rounded[i]);
        }
    }

    Sample pixels[kGroupSize][kTraits.channels()];
};

using ByteGroup = Group<PixelType::rgba8>;
using FloatGroup = std::array<F32x4, kGroupSize>;

template <PixelType Type>
inline ByteGroup toBytes(const Group<Type>& in) {
    ByteGroup out;
    for (int i = 0; i < kGroupSize; ++i) {
        for (int c = 0; c < 3; ++c) out.pixels[i][c] = in.pixels[i][in.kTraits.colour ? c : 0];
        out.pixels[i][3] = in.kHasAlpha ? in.pixels[i][in.kAlphaChannel] : UINT8_MAX;
    }
    return out;
}

template <PixelType Type>
inline Group<Type> fromBytes(const ByteGroup& in) {
    Group<Type> out;
    for (int i = 0; i < kGroupSize; ++i) {
        for (int c = 0; c < (out.kTraits.colour ? 3 : 1); ++c) out.pixels[i][c] = in.pixels[i][c];
        if (out.kHasAlpha) out.pixels[i][out.kAlphaChannel] = in.pixels[i][3];
    }
    return out;
}

template <PixelType Type>
inline FloatGroup toFloats(const Group<Type>& in) {
    const F32x4 alpha = in.kHasAlpha ? in.normalised(in.kAlphaChannel) : simd::splat(1.0F);
    const auto straight = [&](int channel) {
        const F32x4 value = in.normalised(in.kTraits.colour ? channel : 0);
        if (in.kTraits.alpha != Alpha::premultiplied) return value;
        return value / simd::select(alpha != 0.0F, alpha, simd::splat(1.0F));
    };
    FloatGroup out = {straight(0), straight(1), straight(2), alpha};
    simd::transpose(out[0], out[1], out[2], out[3]);
    return out;
}

template <PixelType Type>
inline Group<Type> fromFloats(const FloatGroup& in) {
    FloatGroup channels = in;
    simd::transpose(channels[0], channels[1], channels[2], channels[3]);
    const F32x4 alpha = channels[3];

    Group<Type> out;
    const auto scaled = [&](F32x4 value) {
        return (out.kTraits.alpha == Alpha::premultiplied ? value * alpha : value) * out.kFullScale;
    };
    if (out.kTraits.colour) {
        for (int c = 0; c < 3; ++c) out.set(c, scaled(channels[c]));
    } else {
        out.set(0, scaled(channels[0] + channels[1] + channels[2]) / 3.0F);
    }
    if (out.kHasAlpha) out.set(out.kAlphaChannel, alpha * out.kFullScale);
    return out;
}

/// Runs `Convert` over a row. The last, partial group goes through zero-padded copies.
template <class In, auto Convert>
void convertRow(const uint8_t* row, uint8_t* output, int width) {
    using Out = std::invoke_result_t<decltype(Convert), In>;
    for (; width >= kGroupSize; width -= kGroupSize, row += sizeof(In), output += sizeof(Out)) {
        simd::store(output, Convert(simd::load<In>(row)));
    }
    if (width == 0) return;
    In in{};
    std::memcpy(&in, row, sizeof(In) / kGroupSize * width);
    const Out out = Convert(in);
    std::memcpy(output, &out, sizeof(Out) / kGroupSize * width);
}

/// The ways between one pixel type and one intermediate type; null where there is none.
struct RowConverters {
    void (*toIntermediate)(const uint8_t* row, uint8_t* output, int width) = nullptr;
    void (*fromIntermediate)(const uint8_t* row, uint8_t* output, int width) = nullptr;
};

template <PixelType Type>
constexpr RowConverters byteConverters() {
    if constexpr (goesThroughBytes(Type)) {
        return {convertRow<Group<Type>, toBytes<Type>>, convertRow<ByteGroup, fromBytes<Type>>};
    }
    return {};
}

template <PixelType Type>
constexpr RowConverters floatConverters() {
    return {convertRow<Group<Type>, toFloats<Type>>, convertRow<FloatGroup, fromFloats<Type>>};
}

template <int... Types>
RowConverters convertersFor(PixelType type, PixelType intermediate,
                            std::integer_sequence<int, Types...> /*all*/) {
    static constexpr std::array kThroughBytes = {byteConverters<PixelType(Types)>()...};
    static constexpr std::array kThroughFloats = {floatConverters<PixelType(Types)>()...};
    const bool bytesWillDo = goesThroughBytes(type);
    if (intermediate == PixelType::rgbaF32) return kThroughFloats[size_t(type)];
    if (intermediate == PixelType::rgba8 && bytesWillDo) return kThroughBytes[size_t(type)];
    std::abort();
}

RowConverters convertersFor(PixelType type, PixelType intermediate) {
    return convertersFor(type, intermediate, std::make_integer_sequence<int, kPixelTypeCount>());
}

}  // namespace

PixelType intermediateTypeFor(PixelType source, PixelType target) {
    return goesThroughBytes(source) && goesThroughBytes(target) ? PixelType::rgba8
                                                                : PixelType::rgbaF32;
}

void scanlinesConvert(Rows<const uint8_t> source, Rows<uint8_t> target, int width, int height,
                      uint8_t* scratch) {
    if (width == 0) return;
    const PixelType intermediate = intermediateTypeFor(source.type, target.type);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = source.top + y * source.pitch;
        uint8_t* to = target.top + y * target.pitch;
        if (source.type == target.type) {
            std::memcpy(to, from, size_t(width) * pixelTypeSize(source.type));
        } else if (source.type == intermediate) {
            convertFromIntermediate(intermediate, from, target.type, to, width);
        } else if (target.type == intermediate) {
            convertToIntermediateScanline(source.type, from, intermediate, to, width);
        } else {
            convertToIntermediateScanline(source.type, from, intermediate, scratch, width);
            convertFromIntermediate(intermediate, scratch, target.type, to, width);
        }
    }
}

void convertToIntermediateScanline(PixelType source, const uint8_t* row, PixelType intermediate,
                                   uint8_t* output, int width) {
    convertersFor(source, intermediate).toIntermediate(row, output, width);
}

void convertFromIntermediate(PixelType intermediate, const uint8_t* row, PixelType target,
                             uint8_t* output, int width) {
    convertersFor(target, intermediate).fromIntermediate(row, output, width);
}

}  // namespace rarez
