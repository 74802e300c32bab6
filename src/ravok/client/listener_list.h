#pragma once

#include <atomic>

#include "ravok/core/mutex.h"
#include "ravok/core/vec.h"

namespace ravok {

class Parameter;

/// Watches a parameter. The calls come on the thread that caused them, which for a change may be
/// the audio thread: there a listener must neither allocate nor wait long. The calls of one
/// parameter never overlap.
class IParameterListener {
public:
    virtual ~IParameterListener() = default;

    virtual void onParameterChanged(Parameter& parameter) = 0;
    virtual void onBeginParameterEdit(Parameter&) {}
    virtual void onEndParameterEdit(Parameter&) {}
    virtual void onBeginParameterHover(Parameter&) {}
    virtual void onEndParameterHover(Parameter&) {}
};

/// The listeners of one parameter; for any thread.
///
/// Announcing a change never waits, because the audio thread does it. When the list is in use,
/// the change is left as a note, and the thread that uses the list announces it as it lets go.
class ListenerList {
public:
    using Callback = void (IParameterListener::*)(Parameter&);

    explicit ListenerList(Parameter& parameter) : parameter_(parameter) {}

    void add(IParameterListener& listener);
    /// Once this returns, the listener is not being called and never will be.
    void remove(IParameterListener& listener);

    void announceChange();
    void announceGesture(Callback callback);

    /// While the list is locked, changes are held back. Locks nest.
    void lock();
    void unlock();

private:
    void deliverPendingChange();
    void callEach(Callback callback);

    Parameter& parameter_;
    std::atomic<bool> changePending_ = false;
    UncheckedMutex mutex_{CreateNow{}};
    int lockDepth_ = 0;
    Vec<IParameterListener*> listeners_;
};

}  // namespace ravok
