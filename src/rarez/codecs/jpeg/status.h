#pragma once

namespace rarez::jpeg {

/// Why decoding stopped. The loader reports every failure alike; the codes tell them apart in
/// tests and in a debugger.
enum class Status : int {
    good = 0,
    badHuffmanCounts = -256,  ///< 256 codes or more, or lengths that make no prefix code
    badHuffmanSlot = -255,
    badHuffmanLength = -254,
    badQuantizationLength = -253,
    badQuantizationTable = -252,
    badPrecision = -251,
    badHeight = -250,
    badWidth = -249,
    tooManyComponents = -248,
    badFrameLength = -247,
    badSegmentLength = -246,
    badRestartIntervalLength = -245,
    badScanLength = -244,
    badScanComponent = -243,  ///< not in the frame, or named twice
    arithmeticCoding = -241,
    unexpectedMarker = -240,  ///< where a scan should start, or no scan at all
    noStartOfImage = -239,
    unsupportedFrame = -238,
    quantizationTableTooLong = -237,
    incompleteScan = -236,  ///< a sequential colour image whose first scan lacks a component
    undefinedQuantizationTable = -235,
    undefinedHuffmanTable = -234,
    badComponentCount = -232,
    badSampling = -231,
    corruptData = -230,
    badRestartMarker = -229,
    badSpectralSelection = -227,
    badSuccessiveApproximation = -226,
    outOfMemory = -224,
};

}  // namespace rarez::jpeg
