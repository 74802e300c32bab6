#include "ravok/core/browse.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "ravok/core/platform.h"

namespace ravok {
namespace {

const char* openerProgram() {
    if (kPlatform != Platform::macOS) return "xdg-open";
    const char* browser = std::getenv("BROWSER");
    return browser ? browser : "open";
}

/// Runs the program as a grandchild whose parent ends at once. The system then adopts and reaps
/// it, so it leaves no zombie in the host, and nothing of ours has to outlive the call.
void runDetached(char* const* arguments) {
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() != 0) _exit(EXIT_SUCCESS);
        execvp(arguments[0], arguments);
        _exit(EXIT_FAILURE);
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
}

}  // namespace

void browseNoGC(std::string_view url) {
    if (url.starts_with('-')) return;
    std::string program = openerProgram();
    std::string argument(url);
    const std::array<char*, 3> arguments{program.data(), argument.data(), nullptr};
    runDetached(arguments.data());
}

}  // namespace ravok
