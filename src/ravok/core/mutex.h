#pragma once

#include <pthread.h>

#include <atomic>

namespace ravok {

/// Asks an `UncheckedMutex` to come into being at once.
struct CreateNow {};

/// A recursive mutex that is created on first use. Creating it allocates, so an owner whose lock
/// the audio thread takes constructs it with `CreateNow{}`.
class UncheckedMutex {
public:
    constexpr UncheckedMutex() = default;
    explicit UncheckedMutex(CreateNow) { lazyThreadSafeInitialization(); }
    ~UncheckedMutex();
    UncheckedMutex(const UncheckedMutex&) = delete;
    UncheckedMutex& operator=(const UncheckedMutex&) = delete;

    /// Several threads may race here: all get the one mutex that was published first.
    pthread_mutex_t* lazyThreadSafeInitialization();

    void lock();
    [[nodiscard]] bool tryLock();
    void unlock();

private:
    std::atomic<pthread_mutex_t*> handle_ = nullptr;
};

/// A mutex for globals; not recursive. It holds no heap block and has no destructor, so it needs
/// no code when the binary is loaded and leaves nothing behind when it is unloaded.
class GlobalMutex {
public:
    constexpr GlobalMutex() = default;
    GlobalMutex(const GlobalMutex&) = delete;
    GlobalMutex& operator=(const GlobalMutex&) = delete;

    void lock();
    void unlock();

private:
    pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
};

template <class Mutex>
class ScopedLock {
public:
    explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~ScopedLock() { mutex_.unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex& mutex_;
};

/// Takes the mutex only if that needs no waiting; true when it did.
class ScopedTryLock {
public:
    explicit ScopedTryLock(UncheckedMutex& mutex) : held_(mutex.tryLock() ? &mutex : nullptr) {}
    ~ScopedTryLock() {
        if (held_) held_->unlock();
    }
    ScopedTryLock(const ScopedTryLock&) = delete;
    ScopedTryLock& operator=(const ScopedTryLock&) = delete;

    explicit operator bool() const { return held_ != nullptr; }

private:
    UncheckedMutex* held_;
};

class ConditionVariable {
public:
    ConditionVariable();
    ~ConditionVariable();
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    /// The caller holds `mutex` exactly once. May wake without a notification.
    void wait(UncheckedMutex& mutex);
    void notifyOne();
    void notifyAll();

private:
    pthread_cond_t* handle_;
};

}  // namespace ravok
