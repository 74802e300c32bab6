#pragma once

#include <cstddef>

/// From macOS's system library: reads the kernel's value `name`, and answers 0 on success.
/// Declared here so that its callers compile on every platform.
extern "C" int sysctlbyname(const char* name, void* value, size_t* size, void* newValue,
                            size_t newSize);
