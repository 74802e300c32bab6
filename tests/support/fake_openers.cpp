#include "support/fake_openers.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ravok/core/platform.h"
#include "support/wait.h"

namespace support {

namespace fs = std::filesystem;

FakeOpeners::FakeOpeners()
    : folder(fs::temp_directory_path() / ("ravok-openers-" + std::to_string(getpid()))),
      searchPath_(std::getenv("PATH")) {
    fs::create_directories(folder);
    for (const char* name : {"xdg-open", "open", "my-browser"}) {
        std::ofstream(folder / name) << "#!/bin/sh\nlog=${0%/*}/log\n"
                                     << R"(printf '%s\n' "${0##*/} $# $1" >>"$log")"
                                     << "\nwhile [ -e \"$log\" ]; do /bin/sleep 0.05; done\n";
        fs::permissions(folder / name, fs::perms::owner_all);
    }
    setenv("PATH", folder.c_str(), 1);
    unsetenv("BROWSER");
}

FakeOpeners::~FakeOpeners() {
    setenv("PATH", searchPath_.c_str(), 1);
    fs::remove_all(folder);
}

std::string FakeOpeners::awaitLog() const {
    std::string log;
    const bool complete = waitUntil([&] {
        std::ifstream file(folder / "log");
        log.assign(std::istreambuf_iterator<char>(file), {});
        return log.ends_with('\n');
    });
    return complete ? log : std::string();
}

std::string FakeOpeners::platformOpener() {
    return ravok::kPlatform == ravok::Platform::macOS ? "open" : "xdg-open";
}

}  // namespace support
