#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/instance.h"
#include "ravok/clap/entry.h"
#include "support/scripted_client.h"

namespace ravok {

using support::Script;
using support::ScriptedClient;
using enum ScriptedClient::Index;
using Log = std::vector<std::string>;

/// A scripted client behind the adapter, in the host, with both its ends within reach.
class HostedClient {
public:
    explicit HostedClient(const Script& script = {}, host::Options options = {})
        : module(entryFor(script)), instance(module, std::move(options)), client(*newestClient_) {}

    host::Module module;
    host::Instance instance;
    ScriptedClient& client;
    host::Services& services = instance.services();

private:
    static Owned<Client> createClient() {
        Owned<ScriptedClient> made = Client::create<ScriptedClient>(nextScript_);
        newestClient_ = made.get();
        return made;
    }

    static const clap_plugin_entry_t& entryFor(const Script& script) {
        static constexpr clap_plugin_entry_t kEntry = makeClapEntry<createClient>();
        nextScript_ = script;
        return kEntry;
    }

    static inline Script nextScript_;
    static inline ScriptedClient* newestClient_ = nullptr;
};

inline Script midiScript() {
    Script script;
    script.info.receivesMIDI = true;
    script.info.sendsMIDI = true;
    return script;
}

}  // namespace ravok
