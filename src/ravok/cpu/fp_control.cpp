#include "ravok/cpu/fp_control.h"

#include "ravok/cpu/simd.h"

namespace ravok {
namespace {

constexpr uint32_t kPluginMode = mxcsr::kFlushToZero | mxcsr::kDenormalsAreZero |
                                 mxcsr::kExceptionMasks | mxcsr::kExceptionFlags;

}  // namespace

#if defined(__x86_64__)

uint32_t getControlStatus() {
    return _mm_getcsr();
}

void setControlStatus(uint32_t mode) {
    _mm_setcsr(mode);
}

uint16_t getFPUControlState() {
    uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setFPUControlState(uint16_t word) {
    asm volatile("fnclex\n\tfldcw %0" : : "m"(word));
}

FloatingPointGuard::FloatingPointGuard()
    : hostMode_(getControlStatus()), hostFPUWord_(getFPUControlState()) {
    constexpr uint16_t kMaskedExtendedNearest = 0x037F;
    setControlStatus(kPluginMode);
    setFPUControlState(kMaskedExtendedNearest);
}

FloatingPointGuard::~FloatingPointGuard() {
    setControlStatus(hostMode_);
    setFPUControlState(hostFPUWord_);
}

#else

namespace {

constexpr uint64_t kFpcrRoundUp = 1U << 22;
constexpr uint64_t kFpcrRoundDown = 1U << 23;
constexpr uint64_t kFpcrFlushToZero = 1U << 24;

}  // namespace

uint64_t getFPCR() {
    uint64_t fpcr = 0;
    asm volatile("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
}

void setFPCR(uint64_t fpcr) {
    asm volatile("msr fpcr, %0" : : "r"(fpcr));
}

uint32_t getControlStatus() {
    const uint64_t fpcr = getFPCR();
    uint32_t mode = mxcsr::kExceptionMasks;
    if (fpcr & kFpcrRoundUp) mode |= mxcsr::kRoundUp;
    if (fpcr & kFpcrRoundDown) mode |= mxcsr::kRoundDown;
    if (fpcr & kFpcrFlushToZero) mode |= mxcsr::kFlushToZero | mxcsr::kDenormalsAreZero;
    return mode;
}

void setControlStatus(uint32_t mode) {
    uint64_t fpcr = getFPCR() & ~(kFpcrRoundUp | kFpcrRoundDown | kFpcrFlushToZero);
    if (mode & mxcsr::kRoundUp) fpcr |= kFpcrRoundUp;
    if (mode & mxcsr::kRoundDown) fpcr |= kFpcrRoundDown;
    if (mode & mxcsr::kFlushToZero) fpcr |= kFpcrFlushToZero;
    setFPCR(fpcr);
}

FloatingPointGuard::FloatingPointGuard() : hostMode_(getControlStatus()) {
    setControlStatus(kPluginMode);
}

FloatingPointGuard::~FloatingPointGuard() {
    setControlStatus(hostMode_);
}

#endif

}  // namespace ravok
