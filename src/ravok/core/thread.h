#pragma once

#include <pthread.h>

#include <cstddef>
#include <utility>

#include "ravok/core/memory.h"

namespace ravok {

/// A POSIX thread that runs from construction and is joined on destruction.
class Thread {
public:
    /// A `stackSize` of 0 means the system's default.
    template <class Routine>
    explicit Thread(Routine routine, size_t stackSize = 0)
        : record_(mallocNew<StartRecordFor<Routine>>(std::move(routine))) {
        start(stackSize);
    }
    Thread(Thread&&) noexcept = default;
    Thread& operator=(Thread&&) = delete;
    ~Thread();

private:
    struct StartRecord {
        virtual ~StartRecord() = default;
        virtual void run() = 0;
    };

    template <class Routine>
    struct StartRecordFor final : StartRecord {
        explicit StartRecordFor(Routine toRun) : routine(std::move(toRun)) {}
        void run() override { routine(); }
        Routine routine;
    };

    static void* posixThreadEntryPoint(void* record);
    void start(size_t stackSize);

    Owned<StartRecord> record_;
    pthread_t handle_{};
};

/// Online processors on Linux, physical cores on macOS; at least 1.
int processorCount();

}  // namespace ravok
