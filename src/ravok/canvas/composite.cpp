#include "ravok/canvas/composite.h"

#include <algorithm>
#include <cassert>

#include "ravok/core/fatal.h"

namespace ravok {
namespace {

// Each formula takes a component of the source, the source's alpha and a component of the
// destination. Lighten and darken compare only the share of the destination that is painted over.

constexpr int share(int component, int alpha) {
    return (component * alpha) >> 8;
}

int add(int source, int /*alpha*/, int destination) {
    return destination + source;
}

int subtract(int source, int /*alpha*/, int destination) {
    return destination - source;
}

int lighten(int source, int alpha, int destination) {
    return std::max(share(destination, alpha), source) + share(destination, UINT8_MAX - alpha);
}

int darken(int source, int alpha, int destination) {
    return std::min(share(destination, alpha), source) + share(destination, UINT8_MAX - alpha);
}

template <auto Formula>
void combine(std::span<const RGBA8> source, std::span<RGBA8> destination) {
    assert(source.size() == destination.size());
    for (size_t x = 0; x < source.size(); ++x) {
        const RGBA8 over = source[x];
        const RGBA8 under = destination[x];
        const auto component = [&](int a, int b) {
            return static_cast<uint8_t>(std::clamp<int>(Formula(a, over.a, b), 0, UINT8_MAX));
        };
        destination[x] = {component(over.r, under.r), component(over.g, under.g),
                          component(over.b, under.b), UINT8_MAX};
    }
}

}  // namespace

void compositeRow(CompositeOp op, std::span<const RGBA8> source, std::span<RGBA8> destination) {
    switch (op) {
        case CompositeOp::add: return combine<add>(source, destination);
        case CompositeOp::subtract: return combine<subtract>(source, destination);
        case CompositeOp::lighten: return combine<lighten>(source, destination);
        case CompositeOp::darken: return combine<darken>(source, destination);
        default: fatal("this composite operation has no step of its own");
    }
}

}  // namespace ravok
