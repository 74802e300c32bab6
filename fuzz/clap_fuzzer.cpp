// Plays a careless host against the filter: any saved state, any event, any typed text, any sample
// rate. Whatever it is given, the plug-in must keep its values in range and its output finite.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "host/instance.h"
#include "plugin/filter_client.h"
#include "ravok/clap/entry.h"

namespace {

constexpr int kMaxFrames = 32;

ravok::Owned<ravok::Client> createClient() {
    return ravok::Client::create<plugin::RavokFilterClient>();
}

constexpr clap_plugin_entry_t kEntry = ravok::makeClapEntry<createClient>();

/// Any bit pattern, so also NaN and the infinities.
template <class T>
T anyBits(FuzzedDataProvider& input) {
    T value{};
    input.ConsumeData(&value, sizeof value);
    return value;
}

void loadDamagedState(host::Instance& instance, FuzzedDataProvider& input) {
    const host::Bytes before = instance.saveState();
    host::Bytes damaged = before;
    const auto first = input.ConsumeIntegralInRange<size_t>(0, damaged.size() - 1);
    input.ConsumeData(&damaged[first],
                      input.ConsumeIntegralInRange<size_t>(1, damaged.size() - first));
    if (!instance.loadState(damaged)) {
        host::require(instance.saveState() == before, "leaving a refused state alone");
    }
}

void act(host::Instance& instance, FuzzedDataProvider& input) {
    enum class Action { state, event, value, text, preset, activation, kMaxValue = activation };
    const auto id = input.ConsumeIntegralInRange<uint32_t>(0, 7);
    switch (input.ConsumeEnum<Action>()) {
        case Action::state: loadDamagedState(instance, input); break;
        case Action::event: instance.send(anyBits<host::Event>(input)); break;
        case Action::value: instance.setValue(id, anyBits<double>(input)); break;
        case Action::text:
            if (const auto value = instance.textToValue(id, input.ConsumeRandomLengthString())) {
                instance.valueToText(id, *value);
                instance.setValue(id, *value);
            }
            break;
        case Action::preset: instance.loadPreset(input.ConsumeRandomLengthString().c_str()); break;
        case Action::activation:
            if (!instance.activate(anyBits<double>(input), kMaxFrames)) instance.activate();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const host::Module module(kEntry);
    host::Instance instance(module);
    if (input.ConsumeBool()) instance.parameters();
    instance.activate();

    while (input.remaining_bytes() > 0) {
        act(instance, input);
        const host::Audio heard = instance.render(host::sine(kMaxFrames, 1000, 48000, 0.5));
        for (const float sample : heard[0]) host::require(std::isfinite(sample), "a finite output");
    }
    for (const clap_param_info_t& info : instance.parameters()) {
        const double value = instance.value(info.id);
        host::require(value >= info.min_value && value <= info.max_value, "keeping its ranges");
    }
    return 0;
}
