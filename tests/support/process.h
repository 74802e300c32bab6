#pragma once

#include <cstddef>

// What this process holds, for finding leaks. A joined thread can stay in the count for a moment,
// so wait for the expected number. The thread sanitizer adds a thread along with the first one.

namespace support {

size_t threadCount();
size_t descriptorCount();

}  // namespace support
