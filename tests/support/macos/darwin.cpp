#include "support/macos/darwin.h"

#include <cstring>
#include <string_view>

namespace support {

Darwin& darwin() {
    static Darwin state{.frameworkStandIn = RAVOK_STAND_IN};
    return state;
}

}  // namespace support

namespace {

int answer(const void* value, size_t valueSize, void* buffer, size_t* bufferSize) {
    if (*bufferSize < valueSize) return -1;
    std::memcpy(buffer, value, valueSize);
    *bufferSize = valueSize;
    return 0;
}

}  // namespace

extern "C" int sysctlbyname(const char* name, void* buffer, size_t* size, void*, size_t) {
    const auto& release = support::darwin().kernelRelease;
    const auto& cores = support::darwin().coreCount;
    if (std::string_view(name) == "kern.osrelease" && release) {
        return answer(release->c_str(), release->size() + 1, buffer, size);
    }
    if (std::string_view(name) == "machdep.cpu.core_count" && cores) {
        return answer(&*cores, sizeof(*cores), buffer, size);
    }
    return -1;
}

// The linker's --wrap option sends our calls of dlopen here.
extern "C" void* __real_dlopen(const char* path, int mode);

extern "C" void* __wrap_dlopen(const char* path, int mode) {
    if (!path || !std::string_view(path).starts_with("/System/Library/Frameworks/")) {
        return __real_dlopen(path, mode);
    }
    support::darwin().openedFrameworks.emplace_back(path);
    return __real_dlopen(support::darwin().frameworkStandIn.c_str(), mode);
}
