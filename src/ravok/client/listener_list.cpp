#include "ravok/client/listener_list.h"

#include <algorithm>

namespace ravok {

void ListenerList::add(IParameterListener& listener) {
    const ScopedLock lock(*this);
    listeners_.pushBack(&listener);
}

void ListenerList::remove(IParameterListener& listener) {
    const ScopedLock lock(*this);
    const auto* found = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (found != listeners_.end()) listeners_.removeUnordered(found - listeners_.begin());
}

void ListenerList::announceChange() {
    changePending_ = true;
    deliverPendingChange();
}

void ListenerList::announceGesture(Callback callback) {
    const ScopedLock lock(*this);
    callEach(callback);
}

void ListenerList::lock() {
    mutex_.lock();
    ++lockDepth_;
}

void ListenerList::unlock() {
    --lockDepth_;
    mutex_.unlock();
    deliverPendingChange();
}

void ListenerList::deliverPendingChange() {
    while (changePending_) {
        const ScopedTryLock lock(mutex_);
        if (!lock || lockDepth_ > 0) return;
        ++lockDepth_;
        if (changePending_.exchange(false)) callEach(&IParameterListener::onParameterChanged);
        --lockDepth_;
    }
}

void ListenerList::callEach(Callback callback) {
    // NOLINTNEXTLINE(modernize-loop-convert): a listener may add or remove listeners
    for (size_t i = 0; i < listeners_.size(); ++i) (listeners_[i]->*callback)(parameter_);
}

}  // namespace ravok
