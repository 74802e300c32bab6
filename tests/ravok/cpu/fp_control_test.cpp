#include "ravok/cpu/fp_control.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <limits>
#include <utility>

namespace ravok {
namespace {

bool flushesDenormals() {
    volatile float smallest = std::numeric_limits<float>::min();
    volatile float half = smallest * 0.5F;
    return std::bit_cast<uint32_t>(float{half}) == 0;
}

bool roundsToNearest() {
    volatile float tiny = 1e-10F;
    volatile float above = 1.0F + tiny;
    volatile float below = 1.0F - tiny;
    return above == 1.0F && below == 1.0F;
}

TEST(FloatingPointGuard, SetsThePluginModeAndRestoresTheHosts) {
    const std::pair<int, uint32_t> hostModes[] = {{FE_UPWARD, mxcsr::kRoundUp},
                                                  {FE_DOWNWARD, mxcsr::kRoundDown},
                                                  {FE_TOWARDZERO, mxcsr::kRoundingMode},
                                                  {FE_TONEAREST, 0}};
    for (const auto& [rounding, field] : hostModes) {
        std::fesetround(rounding);
        const uint32_t hostMode = getControlStatus();
        EXPECT_EQ(hostMode & mxcsr::kRoundingMode, field);
        {
            const FloatingPointGuard guard;
            EXPECT_TRUE(flushesDenormals());
            EXPECT_TRUE(roundsToNearest());
            EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        }
        EXPECT_EQ(getControlStatus(), hostMode);
        EXPECT_EQ(std::fegetround(), rounding);
        EXPECT_FALSE(flushesDenormals());
    }
}

#if defined(__x86_64__)
TEST(FloatingPointGuard, MasksTrapsThatTheHostEnabled) {
    feenableexcept(FE_DIVBYZERO);
    {
        const FloatingPointGuard guard;
        volatile float zero = 0;
        EXPECT_EQ(1.0F / zero, std::numeric_limits<float>::infinity());
        EXPECT_EQ(getControlStatus(), 0x9FFFU);
        EXPECT_EQ(getFPUControlState(), 0x037F);
    }
    EXPECT_EQ(fedisableexcept(FE_DIVBYZERO), FE_DIVBYZERO);
}
#else
TEST(FloatingPointGuard, LeavesTheFpcrBitsThatItDoesNotSetAlone) {
    constexpr uint64_t kDefaultNaN = 1U << 25;
    constexpr uint64_t kRoundingAndFlush = 0x7U << 22;
    const uint64_t before = getFPCR();
    const uint64_t hostFpcr = before | kDefaultNaN | 1U << 23;  // and rounding toward -inf
    setFPCR(hostFpcr);
    {
        const FloatingPointGuard guard;
        EXPECT_EQ(getFPCR() & ~kRoundingAndFlush, hostFpcr & ~kRoundingAndFlush);
        EXPECT_EQ(getFPCR() & kRoundingAndFlush, 1U << 24);
    }
    EXPECT_EQ(getFPCR(), hostFpcr);
    setFPCR(before);
}
#endif

}  // namespace
}  // namespace ravok
