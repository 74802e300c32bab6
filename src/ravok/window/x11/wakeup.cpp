#include "ravok/window/x11/wakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>

namespace ravok {

Wakeup::Wakeup() : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup() {
    if (descriptor_ != kNoDescriptor) close(descriptor_);
}

void Wakeup::signal() {
    eventfd_write(descriptor_, 1);
}

void Wakeup::sleepFor(std::chrono::nanoseconds limit, int watched) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(limit);
    const timespec timeout{seconds.count(), (limit - seconds).count()};
    std::array<pollfd, 2> sources{{{descriptor_, POLLIN, 0}, {watched, POLLIN, 0}}};
    ppoll(sources.data(), sources.size(), &timeout, nullptr);

    eventfd_t signals = 0;
    if (sources.front().revents != 0) eventfd_read(descriptor_, &signals);
}

}  // namespace ravok
