#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "host/presets.h"
#include "hosted_client.h"
#include "ravok/client/params.h"
#include "ravok/cpu/fp_control.h"
#include "support/test_client.h"

// Every callback that does work runs in the plug-in's own floating-point mode, whatever the host's
// is, and gives the host's back. Each case here meets the mode inside a callback through something
// that the callback calls: the host's stream, the host's receiver, or a parameter of its own.

namespace ravok {
namespace {

struct Mode {
    uint32_t status;  ///< in the layout of x86's MXCSR
    uint32_t fpu;     ///< the x87 control word; 0 where there is none

    bool operator==(const Mode&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Mode& mode) {
    return out << std::hex << "{0x" << mode.status << ", 0x" << mode.fpu << "}" << std::dec;
}

#if defined(__x86_64__)
/// Flush-to-zero, denormals-are-zero, every exception masked with its flag set, round to nearest;
/// the x87 unit with every exception masked, a 64-bit significand and round to nearest.
constexpr Mode kPlugInMode = {0x9FFF, 0x037F};
/// Exceptions masked, rounding up, in both units.
constexpr Mode kHostMode = {0x5F80, 0x0B7F};

Mode currentMode() {
    return {getControlStatus(), getFPUControlState()};
}

void setMode(Mode mode) {
    setControlStatus(mode.status);
    setFPUControlState(static_cast<uint16_t>(mode.fpu));
}
#else
/// Flush-to-zero and round to nearest, as the translated layout shows them.
constexpr Mode kPlugInMode = {0x9FC0, 0};
constexpr Mode kHostMode = {0x5F80, 0};

Mode currentMode() {
    return {getControlStatus(), 0};
}

void setMode(Mode mode) {
    setControlStatus(mode.status);
}
#endif

/// Runs `call` in the host's mode, and checks that the host has it back afterwards.
void asTheHost(const std::function<void()>& call) {
    const Mode before = currentMode();
    setMode(kHostMode);
    call();
    const Mode after = currentMode();
    setMode(before);
    EXPECT_EQ(after, kHostMode);
}

/// A parameter that notes the mode in which its value is converted.
class ProbedParameter final : public FloatParameter {
public:
    ProbedParameter() : FloatParameter(0, "Probe", "", {0, 1, 0.5}) {}

    double toNormalized(double plain) const override {
        seen = currentMode();
        return plain;
    }
    double fromNormalized(double normalized) const override { return normalized; }

    static inline Mode seen;
};

Owned<Client> createProbedClient() {
    return support::TestClient::with(mallocNew<ProbedParameter>());
}

/// A host's stream over saved bytes that notes the mode in which it is read.
struct ProbedStream {
    host::Bytes bytes;
    size_t position = 0;
    Mode seen{};

    static int64_t read(const clap_istream_t* stream, void* to, uint64_t size) {
        auto& self = *static_cast<ProbedStream*>(stream->ctx);
        self.seen = currentMode();
        const size_t count = std::min<size_t>(size, self.bytes.size() - self.position);
        std::memcpy(to, self.bytes.data() + self.position, count);
        self.position += count;
        return static_cast<int64_t>(count);
    }
};

// Each gives the mode met inside its callback.

Mode insideParameterInfo() {
    static constexpr clap_plugin_entry_t kEntry = makeClapEntry<createProbedClient>();
    const host::Module module(kEntry);
    const host::Instance instance(module);
    const auto& params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    ProbedParameter::seen = {};
    clap_param_info_t info{};
    asTheHost([&] { EXPECT_TRUE(params.get_info(instance.plugin(), 0, &info)); });
    return ProbedParameter::seen;
}

Mode insideStateLoad() {
    const HostedClient hosted;
    ProbedStream probe{hosted.instance.saveState()};
    const clap_istream_t stream = {&probe, ProbedStream::read};
    const auto& state = hosted.instance.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    asTheHost([&] { EXPECT_TRUE(state.load(hosted.instance.plugin(), &stream)); });
    return probe.seen;
}

Mode insidePresetMetadata() {
    const HostedClient hosted;
    const host::PresetBrowser browser(hosted.module);
    static Mode seen;
    seen = {};
    using Self = const clap_preset_discovery_metadata_receiver_t*;
    clap_preset_discovery_metadata_receiver_t receiver{};
    receiver.begin_preset = [](Self, const char*, const char*) {
        seen = currentMode();
        return false;  // one is enough
    };
    const clap_preset_discovery_provider_t& provider = browser.provider();
    asTheHost([&] {
        EXPECT_TRUE(provider.get_metadata(&provider, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr,
                                          &receiver));
    });
    return seen;
}

TEST(FloatingPointMode, IsThePlugInsInsideItsCallbacksAndTheHostsAfterThem) {
    const std::pair<const char*, Mode (*)()> callbacks[] = {
        {"parameter info", insideParameterInfo},
        {"state load", insideStateLoad},
        {"preset metadata", insidePresetMetadata},
    };
    for (const auto& [name, inside] : callbacks) {
        SCOPED_TRACE(name);
        EXPECT_EQ(inside(), kPlugInMode);
    }
}

}  // namespace
}  // namespace ravok
