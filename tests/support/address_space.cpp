#include "support/address_space.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZER_MAPS_MEMORY
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZER_MAPS_MEMORY
#endif
#endif

namespace support {

bool canLimitAddressSpace() {
#ifdef SANITIZER_MAPS_MEMORY
    return false;
#else
    return true;
#endif
}

std::optional<int> runWithAddressSpace(size_t bytes, const std::function<int()>& body) {
    std::fflush(nullptr);  // or the child would write the parent's buffered output again
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const rlimit limit = {bytes, bytes};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(EXIT_FAILURE);
        const int status = body();
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

}  // namespace support
