#pragma once

#include "ravok/client/client.h"
#include "ravok/core/memory.h"
#include "ravok/core/mutex.h"

namespace ravok {

/// Makes the plug-in. It is all that the adapter knows of it.
using ClientFactory = Owned<Client> (*)();

inline constinit GlobalMutex g_factoryMutex;

/// A factory's description of its product, with the storage of its texts; for any thread.
/// It is filled only once, because hosts keep the pointer and read through it without a lock.
template <class Descriptor>
class StaticDescriptor {
public:
    const auto& from(const Client& client) const {
        const ScopedLock lock(g_factoryMutex);
        if (!descriptor_.record.id) descriptor_.fill(client);
        return descriptor_.record;
    }

private:
    mutable Descriptor descriptor_{};
};

}  // namespace ravok
