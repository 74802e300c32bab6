#include "ravok/core/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace ravok {

void fatal(const char* reason) {
    std::fprintf(stderr, "Fatal error: %s\n", reason);
    std::abort();
}

void outOfMemory(const char* module, int line) {
    std::fprintf(stderr, "Fatal error: out of memory in %s, line %d\n", module, line);
    std::abort();
}

}  // namespace ravok
