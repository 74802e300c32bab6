#include "ravok/core/browse.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ravok/core/platform.h"
#include "support/wait.h"

namespace ravok {
namespace {

namespace fs = std::filesystem;

const std::string kOpener = kPlatform == Platform::macOS ? "open" : "xdg-open";

/// Puts openers on the search path that log their name and arguments, a line for each run, and
/// then stay alive for as long as their log exists.
class Browse : public testing::Test {
protected:
    Browse() {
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

    ~Browse() override {
        setenv("PATH", searchPath.c_str(), 1);
        fs::remove_all(folder);
    }

    std::string awaitLog() const {
        std::string log;
        EXPECT_TRUE(support::waitUntil([&] {
            std::ifstream file(folder / "log");
            log.assign(std::istreambuf_iterator<char>(file), {});
            return log.ends_with('\n');
        }));
        return log;
    }

    static bool hasChildren() { return waitpid(-1, nullptr, WNOHANG) != -1; }

    const std::string searchPath = std::getenv("PATH");
    const fs::path folder = testing::TempDir() + "ravok-browse-" + std::to_string(getpid());
};

TEST_F(Browse, PassesTheWholeUrlAsOneArgumentAndDoesNotWait) {
    const std::string url =
        "https://example.org/?a=1&b=$(echo x); `echo y` | 'z' \"w\" * >\\#" + std::string(300, 'u');
    browseNoGC(url);
    EXPECT_EQ(awaitLog(), kOpener + " 1 " + url + "\n");
    EXPECT_FALSE(hasChildren());
}

TEST_F(Browse, OnlyMacOSHeedsTheBrowserVariable) {
    setenv("BROWSER", "my-browser", 1);
    browseNoGC(std::string_view("https://example.org/more").substr(0, 19));
    const std::string program = kPlatform == Platform::macOS ? "my-browser" : "xdg-open";
    EXPECT_EQ(awaitLog(), program + " 1 https://example.org\n");
}

TEST_F(Browse, OpensNothingThatLooksLikeAnOption) {
    browseNoGC("--help");
    browseNoGC("a-b");
    EXPECT_EQ(awaitLog(), kOpener + " 1 a-b\n");
}

TEST_F(Browse, AMissingOpenerLeavesNothingBehind) {
    fs::remove(folder / kOpener);
    browseNoGC("https://example.org");
    EXPECT_FALSE(hasChildren());
}

}  // namespace
}  // namespace ravok
