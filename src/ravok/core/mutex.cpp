#include "ravok/core/mutex.h"

#include "ravok/core/fatal.h"
#include "ravok/core/memory.h"

namespace ravok {
namespace {

constexpr size_t kCacheLineBytes = 64;

template <class T>
T* allocateOnCacheLine() {
    return static_cast<T*>(alignedReallocImpl(nullptr, sizeof(T), kCacheLineBytes));
}

pthread_mutex_t* createRecursiveMutex() {
    constexpr const char* kFailure = "cannot create a mutex";
    auto* mutex = allocateOnCacheLine<pthread_mutex_t>();
    pthread_mutexattr_t attributes;
    requireSuccess(pthread_mutexattr_init(&attributes), kFailure);
    requireSuccess(pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE), kFailure);
    requireSuccess(pthread_mutex_init(mutex, &attributes), kFailure);
    pthread_mutexattr_destroy(&attributes);
    return mutex;
}

void destroyMutex(pthread_mutex_t* mutex) {
    pthread_mutex_destroy(mutex);
    alignedFree(mutex, kCacheLineBytes);
}

void lockMutex(pthread_mutex_t* mutex) {
    requireSuccess(pthread_mutex_lock(mutex), "cannot lock a mutex");
}

void unlockMutex(pthread_mutex_t* mutex) {
    requireSuccess(pthread_mutex_unlock(mutex), "cannot unlock a mutex");
}

}  // namespace

UncheckedMutex::~UncheckedMutex() {
    if (pthread_mutex_t* mutex = handle_.exchange(nullptr)) destroyMutex(mutex);
}

pthread_mutex_t* UncheckedMutex::lazyThreadSafeInitialization() {
    pthread_mutex_t* published = handle_.load(std::memory_order_acquire);
    if (published) return published;
    pthread_mutex_t* fresh = createRecursiveMutex();
    if (handle_.compare_exchange_strong(published, fresh)) return fresh;
    destroyMutex(fresh);
    return published;
}

void UncheckedMutex::lock() {
    lockMutex(lazyThreadSafeInitialization());
}

bool UncheckedMutex::tryLock() {
    return pthread_mutex_trylock(lazyThreadSafeInitialization()) == 0;
}

void UncheckedMutex::unlock() {
    unlockMutex(handle_.load(std::memory_order_relaxed));
}

void GlobalMutex::lock() {
    lockMutex(&mutex_);
}

void GlobalMutex::unlock() {
    unlockMutex(&mutex_);
}

ConditionVariable::ConditionVariable() : handle_(allocateOnCacheLine<pthread_cond_t>()) {
    requireSuccess(pthread_cond_init(handle_, nullptr), "cannot create a condition variable");
}

ConditionVariable::~ConditionVariable() {
    pthread_cond_destroy(handle_);
    alignedFree(handle_, kCacheLineBytes);
}

void ConditionVariable::wait(UncheckedMutex& mutex) {
    requireSuccess(pthread_cond_wait(handle_, mutex.lazyThreadSafeInitialization()),
                   "cannot wait on a condition variable");
}

void ConditionVariable::notifyOne() {
    requireSuccess(pthread_cond_signal(handle_), "cannot signal a condition variable");
}

void ConditionVariable::notifyAll() {
    requireSuccess(pthread_cond_broadcast(handle_), "cannot signal a condition variable");
}

}  // namespace ravok
