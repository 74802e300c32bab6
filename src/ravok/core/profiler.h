#pragma once

#include <pthread.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ravok/core/mutex.h"
#include "ravok/core/vec.h"

namespace ravok {

/// Records what each thread does and when. Calls can be chained.
class IProfiler {
public:
    virtual ~IProfiler() = default;

    /// Names the category of the calling thread's next events.
    virtual IProfiler& category(std::string_view name) = 0;
    virtual IProfiler& instant(std::string_view name) = 0;
    virtual IProfiler& begin(std::string_view name) = 0;
    virtual IProfiler& end() = 0;

    /// Finishes the recording and returns it; later events do not reach it.
    virtual std::span<const uint8_t> toBytes() = 0;
};

class NullProfiler final : public IProfiler {
public:
    IProfiler& category(std::string_view) override { return *this; }
    IProfiler& instant(std::string_view) override { return *this; }
    IProfiler& begin(std::string_view) override { return *this; }
    IProfiler& end() override { return *this; }
    std::span<const uint8_t> toBytes() override { return {}; }
};

/// Writes a JSON document in the trace-event format. Any thread may call it, but it locks and
/// allocates. The threads' records live here and not in thread-local storage, whose destructors
/// would keep the binary from unloading.
class TraceProfiler final : public IProfiler {
public:
    IProfiler& category(std::string_view name) override;
    IProfiler& instant(std::string_view name) override;
    IProfiler& begin(std::string_view name) override;
    IProfiler& end() override;
    std::span<const uint8_t> toBytes() override;

private:
    struct ThreadContext {
        pthread_t thread;
        std::string category;
        std::string events;
    };

    ThreadContext& callingThread();
    IProfiler& recordNamed(char phase, std::string_view name);
    IProfiler& record(char phase, std::string_view leadingFields);

    UncheckedMutex lock_{CreateNow{}};
    Vec<ThreadContext> threads_;
    std::string document_;  // empty until finished
};

}  // namespace ravok
