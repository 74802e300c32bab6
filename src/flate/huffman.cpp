#include "flate/huffman.h"

#include <algorithm>
#include <utility>

namespace flate {
namespace {

/// How many codes there are of each length.
using LengthCounts = std::array<unsigned, kMaxCodeLength + 1>;

/// Turns ascending weights into the code lengths of a Huffman tree, in place (Moffat and
/// Katajainen, 1995). The inner nodes come about in ascending order too, and move into the slots
/// of leaves that have been used up.
void deflate_calculate_minimum_redundancy(std::span<uint32_t> nodes) {
    const size_t count = nodes.size();
    if (count < 2) {
        std::fill(nodes.begin(), nodes.end(), 1);
        return;
    }

    // Join the two lightest, again and again. A joined inner node keeps the index of its parent.
    size_t leaf = 0;
    size_t inner = 0;
    for (size_t parent = 0; parent + 1 < count; ++parent) {
        const auto takeLightest = [&] {
            const bool takesLeaf = leaf < count && (inner == parent || nodes[leaf] <= nodes[inner]);
            return takesLeaf ? nodes[leaf++] : std::exchange(nodes[inner++], uint32_t(parent));
        };
        const uint32_t first = takeLightest();
        nodes[parent] = first + takeLightest();
    }

    // Parent indices become depths, from the root down.
    const size_t root = count - 2;
    nodes[root] = 0;
    for (size_t node = root; node-- > 0;) nodes[node] = nodes[nodes[node]] + 1;

    // The places at each depth that inner nodes do not take go to the heaviest leaves left.
    size_t innerLeft = count - 1;
    size_t leavesLeft = count;
    for (uint32_t depth = 0, places = 1; places > 0; ++depth) {
        uint32_t taken = 0;
        for (; innerLeft > 0 && nodes[innerLeft - 1] == depth; --innerLeft) ++taken;
        for (; places > taken; --places) nodes[--leavesLeft] = depth;
        places = 2 * taken;
    }
}

/// Cutting codes off at `maxLength` overfills the tree. Each round makes room for one of them
/// beside the deepest leaf that can still go down a level.
LengthCounts limitLengths(std::span<const uint32_t> lengths, unsigned maxLength) {
    LengthCounts counts{};
    unsigned kraftSum = 0;
    for (const uint32_t length : lengths) {
        const unsigned limited = std::min(length, maxLength);
        ++counts[limited];
        kraftSum += 1U << (maxLength - limited);
    }
    for (; kraftSum > 1U << maxLength; --kraftSum) {
        unsigned shorter = maxLength - 1;
        while (counts[shorter] == 0) --shorter;
        --counts[maxLength];
        --counts[shorter];
        counts[shorter + 1] += 2;
    }
    return counts;
}

}  // namespace

size_t HuffmanCode::bitsFor(std::span<const uint16_t> counts) const {
    size_t bits = 0;
    for (size_t symbol = 0; symbol < counts.size(); ++symbol) {
        bits += size_t{counts[symbol]} * lengths[symbol];
    }
    return bits;
}

HuffmanCode deflate_optimize_huffman_table(std::span<const uint16_t> counts, unsigned maxLength) {
    // The count above the symbol in one number, so that a plain sort breaks ties by symbol.
    std::array<uint32_t, kLiteralAlphabetSize> ranking{};
    size_t used = 0;
    for (uint32_t symbol = 0; symbol < counts.size(); ++symbol) {
        if (counts[symbol] != 0) ranking[used++] = uint32_t{counts[symbol]} << 16 | symbol;
    }
    std::sort(ranking.begin(), ranking.begin() + used);

    std::array<uint32_t, kLiteralAlphabetSize> nodes{};
    for (size_t i = 0; i < used; ++i) nodes[i] = ranking[i] >> 16;
    deflate_calculate_minimum_redundancy(std::span(nodes).first(used));
    const LengthCounts lengthCounts = limitLengths(std::span(nodes).first(used), maxLength);

    std::array<uint8_t, kLiteralAlphabetSize> lengths{};
    for (unsigned length = 1; length <= maxLength; ++length) {
        for (unsigned i = 0; i < lengthCounts[length]; ++i) {
            lengths[uint16_t(ranking[--used])] = uint8_t(length);
        }
    }
    return HuffmanCode(std::span(lengths).first(counts.size()));
}

}  // namespace flate
