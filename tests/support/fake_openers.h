#pragma once

#include <filesystem>
#include <string>

namespace support {

/// Puts URL openers first on the search path, in place of the real ones, for as long as it lives.
/// Each logs its name, its number of arguments and its first argument, a line for each run, and
/// then stays alive for as long as the log exists. The openers are "xdg-open", "open" and
/// "my-browser".
class FakeOpeners {
public:
    FakeOpeners();
    ~FakeOpeners();
    FakeOpeners(const FakeOpeners&) = delete;
    FakeOpeners& operator=(const FakeOpeners&) = delete;

    /// The log once it holds a whole line; empty when none comes in time.
    std::string awaitLog() const;

    /// The name of the opener that the platform runs.
    static std::string platformOpener();

    const std::filesystem::path folder;

private:
    const std::string searchPath_;
};

}  // namespace support
