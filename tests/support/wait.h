#pragma once

#include <chrono>
#include <thread>

namespace support {

/// Polls until `condition` holds. False when it still does not after `limit`, which is far longer
/// than a loaded machine needs.
template <class Condition>
[[nodiscard]] bool waitUntil(const Condition& condition,
                             std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace support
