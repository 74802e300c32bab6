#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "ravok/clap/abi/extensions.h"
#include "ravok/client/client.h"
#include "ravok/core/vec.h"

namespace ravok {

/// "clap.params": a client's parameters as the host sees them. A parameter's id is its index.
///
/// Values cross in plain form, but for a float parameter whose description the host has read:
/// that describes it as 0 to 1, and from then on its values cross normalised.
class CLAPParameters {
public:
    static const clap_plugin_params_t kExtension;

    explicit CLAPParameters(const Client& client);

    // For the main thread. Each answers false for an unknown id.

    uint32_t count() const { return static_cast<uint32_t>(client_.params().size()); }
    bool getInfo(uint32_t id, clap_param_info_t& info);
    bool getValue(uint32_t id, double& value) const;
    bool valueToText(uint32_t id, double value, std::span<char> text) const;
    bool textToValue(uint32_t id, std::string_view text, double& value) const;

    // For any thread.

    double paramValueForHost(const Parameter& parameter) const;
    double normalizeParamValue(const Parameter& parameter, double hostValue) const;

private:
    /// An atomic flag that a `Vec` can hold.
    struct Flag {
        Flag() = default;
        Flag(Flag&& other) noexcept : isSet(other.isSet.load()) {}

        std::atomic<bool> isSet = false;
    };

    bool crossesNormalized(const Parameter& parameter) const {
        return exchangeNormalized_[parameter.index()].isSet;
    }

    const Client& client_;
    Vec<Flag> exchangeNormalized_;
};

}  // namespace ravok
