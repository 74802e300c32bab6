#pragma once

#include <cstdint>

#include "ravok/clap/boundary.h"
#include "ravok/client/client.h"
#include "ravok/core/memory.h"
#include "ravok/core/mutex.h"

namespace ravok {

/// Makes the plug-in. It is all that the adapter knows of it.
using ClientFactory = Owned<Client> (*)();

inline constinit GlobalMutex g_factoryMutex;

/// What a factory makes from: the plug-in's clients, and the description of its one product that
/// the first of them fills, with the storage of its texts. For any thread.
///
/// Both factories describe and create alike. What stays theirs differs on purpose: the record and
/// its fill, whose layout is the host interface's for each factory, and what a new client is
/// wrapped in, an instance that talks to the host or a provider that talks to the host's indexer.
template <class Descriptor>
class StaticDescriptor {
public:
    using Record = decltype(Descriptor::record);

    constexpr explicit StaticDescriptor(ClientFactory createClient) : createClient_(createClient) {}

    /// A host's query of the product at `index`, of which there is one. The client made for it
    /// lives only for the query.
    const Record* describe(uint32_t index) const {
        return index == 0 ? &from(*createClient_()) : nullptr;
    }

    /// A new client, or nothing when its description does not have the id that the host asks for
    /// (the client made to compare is then destroyed). A client that is returned was described in
    /// `record()`.
    Owned<Client> createClient(const char* id) const {
        Owned<Client> client = createClient_();
        if (hostText(id) != from(*client).id) return nullptr;
        return client;
    }

    /// After a description has been made, which never changes afterwards.
    const Record& record() const { return descriptor_.record; }

private:
    /// Filled only once, because hosts keep the pointer and read through it without a lock.
    const Record& from(const Client& client) const {
        const ScopedLock lock(g_factoryMutex);
        if (!descriptor_.record.id) descriptor_.fill(client);
        return descriptor_.record;
    }

    ClientFactory createClient_;
    mutable Descriptor descriptor_{};
};

}  // namespace ravok
