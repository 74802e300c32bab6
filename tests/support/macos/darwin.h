#pragma once

#include <optional>
#include <string>
#include <vector>

// The seam between our macOS code and a system that is not a Mac. Linking it supplies
// `sysctlbyname`, and turns `dlopen` of any system framework into that of the stand-in.

namespace support {

struct Darwin {
    /// What the kernel answers. Without a value the query fails.
    std::optional<std::string> kernelRelease = "21.6.0";
    std::optional<int> coreCount = 4;

    /// The library that is opened in place of a framework, and the frameworks asked for so far.
    std::string frameworkStandIn;
    std::vector<std::string> openedFrameworks = {};
};

Darwin& darwin();

}  // namespace support
