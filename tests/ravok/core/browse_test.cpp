#include "ravok/core/browse.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ravok/core/platform.h"
#include "support/fake_openers.h"

namespace ravok {
namespace {

namespace fs = std::filesystem;

const std::string kOpener = support::FakeOpeners::platformOpener();

class Browse : public testing::Test {
protected:
    std::string awaitLog() const { return openers.awaitLog(); }
    static bool hasChildren() { return waitpid(-1, nullptr, WNOHANG) != -1; }

    const support::FakeOpeners openers;
    const fs::path& folder = openers.folder;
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
