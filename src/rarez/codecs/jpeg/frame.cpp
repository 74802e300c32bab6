#include "rarez/codecs/jpeg/frame.h"

#include "rarez/arithmetic.h"
#include "rarez/codecs/jpeg/blocks.h"

namespace rarez::jpeg {
namespace {

struct LayoutRow {
    Layout layout;
    uint8_t horizontal;  ///< of luma
    uint8_t vertical;
};

constexpr std::array<LayoutRow, 4> kColourLayouts = {{
    {Layout::h1v1, 1, 1},
    {Layout::h2v1, 2, 1},
    {Layout::h1v2, 1, 2},
    {Layout::h2v2, 2, 2},
}};

bool isUnsampled(const Component& component) {
    return component.horizontal == 1 && component.vertical == 1;
}

}  // namespace

Status Frame::setUp() {
    const Component& luma = components[0];
    if (componentCount == 1) {
        if (!isUnsampled(luma)) return Status::badSampling;
        layout = Layout::grey;
    } else if (componentCount == 3) {
        if (!isUnsampled(components[1]) || !isUnsampled(components[2])) {
            return Status::badSampling;
        }
        const LayoutRow* row = nullptr;
        for (const LayoutRow& candidate : kColourLayouts) {
            if (candidate.horizontal == luma.horizontal && candidate.vertical == luma.vertical) {
                row = &candidate;
            }
        }
        if (!row) return Status::badSampling;
        layout = row->layout;
    } else {
        return Status::badComponentCount;
    }

    const int maxHorizontal = luma.horizontal;
    const int maxVertical = luma.vertical;
    mcuWidth = kBlockSide * maxHorizontal;
    mcuHeight = kBlockSide * maxVertical;
    mcusAcross = ceilDiv(width, mcuWidth);
    mcusDown = ceilDiv(height, mcuHeight);
    blocksPerMcu = maxHorizontal * maxVertical + (componentCount - 1);
    for (int c = 0; c < componentCount; ++c) {
        Component& component = components[c];
        component.blocksAcross =
            ceilDiv(ceilDiv(width * component.horizontal, maxHorizontal), kBlockSide);
        component.blocksDown =
            ceilDiv(ceilDiv(height * component.vertical, maxVertical), kBlockSide);
    }
    return Status::good;
}

void Scan::calc_mcu_block_order(const Frame& frame) {
    if (componentCount == 1) {
        const Component& component = frame.components[components[0]];
        mcusAcross = component.blocksAcross;
        mcusDown = component.blocksDown;
        blocksPerMcu = 1;
        blocks[0] = {components[0], uint8_t(frame.firstBlockOf(components[0])), 0, 0};
        return;
    }
    mcusAcross = frame.mcusAcross;
    mcusDown = frame.mcusDown;
    blocksPerMcu = 0;
    for (int i = 0; i < componentCount; ++i) {
        const int c = components[i];
        const Component& component = frame.components[c];
        const int count = component.horizontal * component.vertical;
        for (int b = 0; b < count; ++b) {
            blocks[blocksPerMcu++] = {uint8_t(c), uint8_t(frame.firstBlockOf(c) + b),
                                      uint8_t(b % component.horizontal),
                                      uint8_t(b / component.horizontal)};
        }
    }
}

}  // namespace rarez::jpeg
