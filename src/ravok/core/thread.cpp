#include "ravok/core/thread.h"

#include <unistd.h>

#include <algorithm>

#include "ravok/core/fatal.h"
#include "ravok/core/platform.h"
#include "ravok/core/sysctl.h"

namespace ravok {

Thread::~Thread() {
    if (record_) requireSuccess(pthread_join(handle_, nullptr), "cannot join a thread");
}

void* Thread::posixThreadEntryPoint(void* record) {
    static_cast<StartRecord*>(record)->run();
    return nullptr;
}

void Thread::start(size_t stackSize) {
    constexpr const char* kFailure = "cannot create a thread";
    pthread_attr_t attributes;
    requireSuccess(pthread_attr_init(&attributes), kFailure);
    if (stackSize != 0) requireSuccess(pthread_attr_setstacksize(&attributes, stackSize), kFailure);
    requireSuccess(pthread_create(&handle_, &attributes, posixThreadEntryPoint, record_.get()),
                   kFailure);
    pthread_attr_destroy(&attributes);
}

int processorCount() {
    if constexpr (kPlatform == Platform::macOS) {
        int cores = 0;
        size_t size = sizeof(cores);
        sysctlbyname("machdep.cpu.core_count", &cores, &size, nullptr, 0);
        return std::max(1, cores);
    } else {
        return std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    }
}

}  // namespace ravok
