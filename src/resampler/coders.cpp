#include "resampler/coders.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "resampler/conversions.h"

namespace {

using namespace resampler_conversions;

/// A channel order: the stored position of each of four working channels.
template <int... Positions>
struct CoderHelper {
    static I32x4 to_working(I32x4 stored) { return simd::shuffle<Positions...>(stored); }

    static I32x4 to_stored(I32x4 working) {
        return simd::shuffle<channel_at(0), channel_at(1), channel_at(2), channel_at(3)>(working);
    }

    static constexpr int channel_at(int position) {
        constexpr std::array kPositions{Positions...};
        int channel = 0;
        while (kPositions[channel] != position) ++channel;
        return channel;
    }
};

using InOrder = CoderHelper<0, 1, 2, 3>;
using Bgra = CoderHelper<2, 1, 0, 3>;
using Argb = CoderHelper<1, 2, 3, 0>;
using Abgr = CoderHelper<3, 2, 1, 0>;
using Ar = CoderHelper<1, 0, 3, 2>;

/// Sixteen stored values, one to a lane.
using Block = std::array<I32x4, 4>;
constexpr int32_t kBlockValues = 16;
constexpr size_t kVectorBytes = sizeof(I32x4);

Block widen(simd::U16x8 low, simd::U16x8 high) {
    return {simd::widenLow(low), simd::widenHigh(low), simd::widenLow(high), simd::widenHigh(high)};
}

template <class Element>
Block load_block(const std::byte* source) {
    if constexpr (sizeof(Element) == 1) {
        const auto bytes = simd::load<simd::U8x16>(source);
        return widen(simd::widenLow(bytes), simd::widenHigh(bytes));
    } else if constexpr (sizeof(Element) == 2) {
        return widen(simd::load<simd::U16x8>(source),
                     simd::load<simd::U16x8>(source + kVectorBytes));
    } else {
        return simd::load<Block>(source);
    }
}

/// Narrowing saturates to signed words, so the values pass through that range on their way.
void resampler_pack_to_16_words(std::byte* destination, const Block& block) {
    const auto pack = [](I32x4 low, I32x4 high) {
        return simd::narrow(low + INT16_MIN, high + INT16_MIN) ^ INT16_MIN;
    };
    simd::store(destination, pack(block[0], block[1]));
    simd::store(destination + kVectorBytes, pack(block[2], block[3]));
}

template <class Element>
void store_block(std::byte* destination, const Block& block) {
    if constexpr (sizeof(Element) == 1) {
        simd::store(destination, simd::narrow(simd::narrow(block[0], block[1]),
                                              simd::narrow(block[2], block[3])));
    } else if constexpr (sizeof(Element) == 2) {
        resampler_pack_to_16_words(destination, block);
    } else {
        simd::store(destination, block);
    }
}

template <class Conversion, class Order>
[[gnu::flatten, gnu::noinline]] void decode_blocks(std::byte* destination, const std::byte* source,
                                                   size_t count) {
    using Element = typename Conversion::Element;
    for (; count > 0; --count, source += kBlockValues * sizeof(Element)) {
        const Block block = load_block<Element>(source);
#pragma GCC unroll 4
        for (const I32x4 stored : block) {
            simd::store(destination, Conversion::decode(Order::to_working(stored)));
            destination += kVectorBytes;
        }
    }
}

template <class Conversion, class Order>
[[gnu::flatten, gnu::noinline]] void encode_blocks(std::byte* destination, const std::byte* source,
                                                   size_t count) {
    using Element = typename Conversion::Element;
    for (; count > 0; --count, destination += kBlockValues * sizeof(Element)) {
        Block block;
#pragma GCC unroll 4
        for (I32x4& stored : block) {
            stored = Order::to_stored(Conversion::encode(simd::load<F32x4>(source)));
            source += kVectorBytes;
        }
        store_block<Element>(destination, block);
    }
}

using BlockCoder = void (*)(std::byte* destination, const std::byte* source, size_t count);

/// Converts the whole blocks of a row where they lie, and the rest in a block of its own. No value
/// is read twice, which is what lets a row be converted in place.
void convert_row(BlockCoder convert, void* destination, size_t destination_size, const void* source,
                 size_t source_size, size_t count) {
    auto* to = static_cast<std::byte*>(destination);
    const auto* from = static_cast<const std::byte*>(source);
    convert(to, from, count / kBlockValues);

    const size_t rest = count % kBlockValues;
    if (rest == 0) return;
    std::array<std::byte, sizeof(Block)> block{};
    std::memcpy(block.data(), from + (count - rest) * source_size, rest * source_size);
    convert(block.data(), block.data(), 1);
    std::memcpy(to + (count - rest) * destination_size, block.data(), rest * destination_size);
}

template <class Conversion, class Order>
void resampler_decode(float* destination, int32_t count, const void* source) {
    convert_row(decode_blocks<Conversion, Order>, destination, sizeof(float), source,
                sizeof(typename Conversion::Element), count);
}

template <class Conversion, class Order>
void resampler_encode(void* destination, int32_t count, const float* source) {
    convert_row(encode_blocks<Conversion, Order>, destination, sizeof(typename Conversion::Element),
                source, sizeof(float), count);
}

template <class Conversion, class Order>
constexpr resampler_coder kCoder{resampler_decode<Conversion, Order>,
                                 resampler_encode<Conversion, Order>};

/// `Srgb` is the conversion that knows where the layout keeps its linear alpha, if it has any.
template <class Order, class Srgb>
resampler_coder select_by_type(resampler_datatype type, bool unscaled) {
    switch (type) {
        case RESAMPLER_TYPE_UINT8:
            return unscaled ? kCoder<uint8_linear, Order> : kCoder<uint8_linear_scaled, Order>;
        case RESAMPLER_TYPE_UINT16:
            return unscaled ? kCoder<uint16_linear, Order> : kCoder<uint16_linear_scaled, Order>;
        case RESAMPLER_TYPE_UINT8_SRGB: return kCoder<Srgb, Order>;
        case RESAMPLER_TYPE_UINT8_SRGB_ALPHA: return kCoder<uint8_srgb, Order>;
        case RESAMPLER_TYPE_HALF_FLOAT: return kCoder<half_float_linear, Order>;
        default: return kCoder<float_linear, Order>;
    }
}

}  // namespace

resampler_coder resampler_select_coder(resampler_internal_pixel_layout layout,
                                       resampler_datatype type, bool unscaled) {
    using enum resampler_internal_pixel_layout;
    switch (layout) {
        case rgba:
        case rgba_pm: return select_by_type<InOrder, uint8_srgb4_linearalpha>(type, unscaled);
        case bgra:
        case bgra_pm: return select_by_type<Bgra, uint8_srgb4_linearalpha>(type, unscaled);
        case argb:
        case argb_pm: return select_by_type<Argb, uint8_srgb4_linearalpha>(type, unscaled);
        case abgr:
        case abgr_pm: return select_by_type<Abgr, uint8_srgb4_linearalpha>(type, unscaled);
        case ra:
        case ra_pm: return select_by_type<InOrder, uint8_srgb2_linearalpha>(type, unscaled);
        case ar:
        case ar_pm: return select_by_type<Ar, uint8_srgb2_linearalpha>(type, unscaled);
        default: return select_by_type<InOrder, uint8_srgb>(type, unscaled);
    }
}
