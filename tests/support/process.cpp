#include "support/process.h"

#include <filesystem>
#include <iterator>

namespace support {
namespace {

size_t countEntries(const char* folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

}  // namespace

size_t threadCount() {
    return countEntries("/proc/self/task");
}

size_t descriptorCount() {
    return countEntries("/proc/self/fd");
}

}  // namespace support
