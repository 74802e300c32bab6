#pragma once

#include <cstddef>
#include <functional>
#include <optional>

// Runs code where memory is short, as on a machine that will not hand out what a host asks for.

namespace support {

/// False under the sanitizers, whose run-times map more address space than any useful limit.
bool canLimitAddressSpace();

/// Runs `body` in a child process whose address space is limited to `bytes`, and gives the status
/// that `body` returned; nothing when the child ended otherwise (a fatal stop, a signal). The child
/// must report only through that status: the test's own assertions do not reach the parent.
std::optional<int> runWithAddressSpace(size_t bytes, const std::function<int()>& body);

}  // namespace support
