#include "ravok/clap/entry.h"

#include "plugin/filter_client.h"

namespace {

ravok::Owned<ravok::Client> createFilterClient() {
    return ravok::Client::create<plugin::RavokFilterClient>();
}

}  // namespace

/// The binary's only export.
extern "C" [[gnu::visibility("default")]] constinit const clap_plugin_entry_t clap_entry =
    ravok::makeClapEntry<createFilterClient>();
