#pragma once

#include <cstdint>
#include <span>

#include "ravok/graphics/color.h"

namespace ravok {

/// How paint is combined with the image. Any other value acts as `sourceOver`.
enum class CompositeOp : int32_t { sourceOver, add, subtract, lighten, darken };

/// Plain painting goes straight into the image; every other operation needs the paint by itself.
constexpr bool needsScratchRow(CompositeOp op) {
    return op >= CompositeOp::add && op <= CompositeOp::darken;
}

/// Combines premultiplied `source` pixels into as many of `destination`, all of which end opaque.
/// Only for the operations that need a scratch row.
void compositeRow(CompositeOp op, std::span<const RGBA8> source, std::span<RGBA8> destination);

}  // namespace ravok
