#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

/// Turns a broken promise into a crash, which libFuzzer reports with its input.
inline void require(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace fuzz
