#include "rarez/codecs/jpeg/entropy.h"

#include "rarez/codecs/jpeg/blocks.h"

namespace rarez::jpeg {
namespace {

constexpr int kZeroRun = 15;      ///< with size 0: sixteen zero coefficients
constexpr int kRestartCount = 8;  ///< RST0 to RST7, and again

struct RunSize {
    int run;
    int size;
};

RunSize split(int symbol) {
    return {symbol >> 4, symbol & 0xF};
}

}  // namespace

void EntropyDecoder::begin(const Scan& scan) {
    scan_ = &scan;
    for (Component& component : frame_.components) component.lastDC = 0;
    endOfBandRun_ = 0;
    restartInterval_ = tables_.restartInterval;
    restartsLeft_ = restartInterval_;
    nextRestart_ = 0;
    bits_.reset();
}

bool EntropyDecoder::restartIfDue() {
    return restartInterval_ == 0 || restartsLeft_ > 0 || process_restart();
}

bool EntropyDecoder::process_restart() {
    bits_.reset();
    if (!markers_.readRestart(nextRestart_)) return false;
    for (Component& component : frame_.components) component.lastDC = 0;
    endOfBandRun_ = 0;
    restartsLeft_ = restartInterval_;
    nextRestart_ = (nextRestart_ + 1) % kRestartCount;
    return true;
}

bool EntropyDecoder::decodeMcu(int16_t* blocks, uint8_t* counts) {
    if (!restartIfDue()) return false;
    for (int j = 0; j < scan_->blocksPerMcu; ++j) {
        const Scan::Block& place = scan_->blocks[j];
        Component& component = frame_.components[place.component];
        const auto& quantization = tables_.quantization[component.quantizationTable];
        int16_t* block = blocks + place.slot * kBlockSize;

        const int dcSize = tables_.huffman[component.dcTable].huff_decode(bits_) & 0xF;
        component.lastDC =
            int16_t(component.lastDC + extend(bits_.get_bits_no_markers(dcSize), dcSize));
        block[0] = int16_t(component.lastDC * quantization[0]);

        const huff_tables& ac = tables_.huffman[component.acTable];
        int k = 1;
        while (k < kBlockSize) {
            if (const int32_t coefficient = ac.decodeShortCoefficient(bits_); coefficient != 0) {
                k += coefficient >> 8 & 0xF;
                if (k >= kBlockSize) return markers_.fail(Status::corruptData);
                block[kZigZag[k]] = int16_t((coefficient >> 16) * quantization[k]);
                ++k;
                continue;
            }
            const auto [run, size] = split(ac.huff_decode(bits_));
            if (size != 0) {
                k += run;
                if (k >= kBlockSize) return markers_.fail(Status::corruptData);
                block[kZigZag[k]] =
                    int16_t(extend(bits_.get_bits_no_markers(size), size) * quantization[k]);
                ++k;
            } else if (run == kZeroRun) {
                if (k > kBlockSize - 16) return markers_.fail(Status::corruptData);
                k += 16;
            } else {
                break;
            }
        }
        counts[place.slot] = uint8_t(k);
    }
    --restartsLeft_;
    return true;
}

template <class DecodeBlock>
bool EntropyDecoder::decode_scan(DecodeBlock decodeBlock) {
    const Scan& scan = *scan_;
    for (int mcuY = 0; mcuY < scan.mcusDown; ++mcuY) {
        for (int mcuX = 0; mcuX < scan.mcusAcross; ++mcuX) {
            if (!restartIfDue()) return false;
            for (int j = 0; j < scan.blocksPerMcu; ++j) {
                const Scan::Block& place = scan.blocks[j];
                Component& component = frame_.components[place.component];
                const bool isSingle = scan.componentCount == 1;
                const int x = isSingle ? mcuX : mcuX * component.horizontal + place.x;
                const int y = isSingle ? mcuY : mcuY * component.vertical + place.y;
                if (!decodeBlock(component, component.block(x, y))) return false;
            }
            --restartsLeft_;
        }
    }
    return true;
}

bool EntropyDecoder::decodeProgressiveScan() {
    const bool isFirst = scan_->approximationHigh == 0;
    if (scan_->spectralStart == 0) {
        if (isFirst) {
            return decode_scan(
                [this](Component& c, int16_t* b) { return decode_block_dc_first(c, b); });
        }
        return decode_scan([this](Component&, int16_t* b) { return decode_block_dc_refine(b); });
    }
    if (isFirst) {
        return decode_scan(
            [this](Component& c, int16_t* b) { return decode_block_ac_first(c, b); });
    }
    return decode_scan([this](Component& c, int16_t* b) { return decode_block_ac_refine(c, b); });
}

bool EntropyDecoder::decode_block_dc_first(Component& component, int16_t* block) {
    const int size = tables_.huffman[component.dcTable].huff_decode(bits_) & 0xF;
    component.lastDC = int16_t(component.lastDC + extend(bits_.get_bits_no_markers(size), size));
    block[0] = int16_t(component.lastDC * (1 << scan_->approximationLow));
    return true;
}

bool EntropyDecoder::decode_block_dc_refine(int16_t* block) {
    if (bits_.bit()) block[0] = int16_t(block[0] | 1 << scan_->approximationLow);
    return true;
}

bool EntropyDecoder::decode_block_ac_first(const Component& component, int16_t* block) {
    if (endOfBandRun_ > 0) {
        --endOfBandRun_;
        return true;
    }
    const huff_tables& ac = tables_.huffman[component.acTable];
    for (int k = scan_->spectralStart; k <= scan_->spectralEnd; ++k) {
        const auto [run, size] = split(ac.huff_decode(bits_));
        if (size != 0) {
            k += run;
            if (k >= kBlockSize) return markers_.fail(Status::corruptData);
            block[kZigZag[k]] = int16_t(extend(bits_.get_bits_no_markers(size), size) *
                                        (1 << scan_->approximationLow));
        } else if (run == kZeroRun) {
            k += kZeroRun;
            if (k >= kBlockSize) return markers_.fail(Status::corruptData);
        } else {
            endOfBandRun_ = (1 << run) - 1 + int(bits_.get_bits_no_markers(run));
            break;
        }
    }
    return true;
}

// T.81 G.1.2.3: coefficients that are already non-zero take one correction bit each; new ones
// are +-1 at this bit and land on the zero that the run counts to.
bool EntropyDecoder::decode_block_ac_refine(const Component& component, int16_t* block) {
    const int one = 1 << scan_->approximationLow;
    const int minusOne = -one;
    const int end = scan_->spectralEnd;
    const auto refine = [&](int16_t& coefficient) {
        if (bits_.bit() && (coefficient & one) == 0) {
            coefficient = int16_t(coefficient + (coefficient >= 0 ? one : minusOne));
        }
    };

    int k = scan_->spectralStart;
    if (endOfBandRun_ == 0) {
        const huff_tables& ac = tables_.huffman[component.acTable];
        for (; k <= end; ++k) {
            auto [run, size] = split(ac.huff_decode(bits_));
            int value = 0;
            if (size != 0) {
                if (size != 1) return markers_.fail(Status::corruptData);
                value = bits_.bit() ? one : minusOne;
            } else if (run != kZeroRun) {
                endOfBandRun_ = (1 << run) + int(bits_.get_bits_no_markers(run));
                break;
            }
            for (; k <= end; ++k) {
                int16_t& coefficient = block[kZigZag[k]];
                if (coefficient != 0) {
                    refine(coefficient);
                } else if (--run < 0) {
                    break;
                }
            }
            if (value != 0 && k < kBlockSize) block[kZigZag[k]] = int16_t(value);
        }
    }
    if (endOfBandRun_ > 0) {
        for (; k <= end; ++k) {
            if (int16_t& coefficient = block[kZigZag[k]]; coefficient != 0) refine(coefficient);
        }
        --endOfBandRun_;
    }
    return true;
}

}  // namespace rarez::jpeg
