#pragma once

#include <cstdint>

namespace ravok {

/// Fields of the floating-point mode, in the layout of x86's MXCSR register.
namespace mxcsr {
inline constexpr uint32_t kExceptionFlags = 0x003F;
inline constexpr uint32_t kDenormalsAreZero = 0x0040;
inline constexpr uint32_t kExceptionMasks = 0x1F80;
inline constexpr uint32_t kRoundDown = 0x2000;
inline constexpr uint32_t kRoundUp = 0x4000;
inline constexpr uint32_t kRoundingMode = kRoundDown | kRoundUp;
inline constexpr uint32_t kFlushToZero = 0x8000;
}  // namespace mxcsr

/// The calling thread's floating-point mode. On arm64 the FPCR's rounding mode and flush-to-zero
/// bit are translated to and from the MXCSR layout, and its other bits are left alone.
uint32_t getControlStatus();
void setControlStatus(uint32_t mode);

#if defined(__x86_64__)
/// The x87 control word. Setting it first clears pending exceptions, which it might unmask.
uint16_t getFPUControlState();
void setFPUControlState(uint16_t word);
#else
/// The whole of arm64's floating-point control register.
uint64_t getFPCR();
void setFPCR(uint64_t fpcr);
#endif

/// For its lifetime the thread flushes denormals to zero, rounds to nearest and never traps,
/// whatever mode the host left. Threads started meanwhile inherit that mode.
class FloatingPointGuard {
public:
    FloatingPointGuard();
    ~FloatingPointGuard();
    FloatingPointGuard(const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

private:
    uint32_t hostMode_;
#if defined(__x86_64__)
    uint16_t hostFPUWord_;
#endif
};

}  // namespace ravok
