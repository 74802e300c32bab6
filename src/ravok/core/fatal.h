#pragma once

// The end of the process, for failures that should not happen. Whatever can fail in normal use
// is reported through a result instead.

namespace ravok {

[[noreturn]] void fatal(const char* reason);

[[noreturn]] void outOfMemory(const char* module, int line = __builtin_LINE());

/// For the POSIX thread calls, which answer 0 or an error number.
inline void requireSuccess(int status, const char* reason) {
    if (status != 0) fatal(reason);
}

}  // namespace ravok
