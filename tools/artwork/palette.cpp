#include "artwork/palette.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <span>

namespace artwork {
namespace {

constexpr size_t kPaletteSize = 256;

using Channels = std::array<uint8_t, 4>;

/// Colours that will share one entry: the middle of the box around them.
struct Group {
    explicit Group(std::span<Channels> members) : colors(members) {
        for (size_t channel = 0; channel < middle.size(); ++channel) {
            const auto [low, high] = std::minmax_element(
                colors.begin(), colors.end(),
                [&](const Channels& a, const Channels& b) { return a[channel] < b[channel]; });
            middle[channel] = static_cast<uint8_t>(((*low)[channel] + (*high)[channel]) / 2);
            if (const int span = (*high)[channel] - (*low)[channel]; span > width) {
                width = span;
                widestChannel = channel;
            }
        }
    }

    std::span<Channels> colors;
    Channels middle{};
    int width = 0;
    size_t widestChannel = 0;
};

/// Moves the colours that pass the test into a new group, unless all or none do.
template <class Test>
void split(std::vector<Group>& groups, size_t index, Test test) {
    const std::span<Channels> colors = groups[index].colors;
    const size_t passed =
        std::stable_partition(colors.begin(), colors.end(), test) - colors.begin();
    if (passed == 0 || passed == colors.size()) return;
    groups[index] = Group(colors.subspan(passed));
    groups.emplace_back(colors.first(passed));
}

/// Always halving the widest group keeps the largest error small, however rare its colour is.
std::vector<Group> groupColors(std::span<Channels> colors) {
    std::vector<Group> groups{Group(colors)};
    split(groups, 0, [](const Channels& color) { return color.back() == 0; });
    split(groups, 0, [](const Channels& color) { return color.back() == UINT8_MAX; });
    while (groups.size() < kPaletteSize) {
        const auto widest =
            std::max_element(groups.begin(), groups.end(),
                             [](const Group& a, const Group& b) { return a.width < b.width; });
        if (widest->width == 0) break;
        const size_t channel = widest->widestChannel;
        const uint8_t limit = widest->middle[channel];
        split(groups, widest - groups.begin(),
              [=](const Channels& color) { return color[channel] <= limit; });
    }
    return groups;
}

}  // namespace

IndexedPicture reduceColors(ravok::ImageRef<const ravok::RGBA8> picture) {
    std::map<Channels, uint8_t> entryOf;
    for (int32_t y = 0; y < picture.h; ++y) {
        for (const ravok::RGBA8 pixel : picture.scanline(y))
            entryOf[std::bit_cast<Channels>(pixel)];
    }
    std::vector<Channels> colors;
    for (const auto& known : entryOf) colors.push_back(known.first);

    IndexedPicture result{{}, {picture.w, picture.h}};
    for (const Group& group : groupColors(colors)) {
        for (const Channels& color : group.colors) {
            entryOf[color] = static_cast<uint8_t>(result.palette.size());
        }
        result.palette.push_back(std::bit_cast<ravok::RGBA8>(group.middle));
    }
    for (int32_t y = 0; y < picture.h; ++y) {
        for (int32_t x = 0; x < picture.w; ++x) {
            result.indices(x, y) = {entryOf[std::bit_cast<Channels>(picture(x, y))]};
        }
    }
    return result;
}

}  // namespace artwork
