#include "ravok/clap/parameters.h"

#include <cstdio>
#include <optional>

#include "ravok/clap/boundary.h"
#include "ravok/clap/clap_client.h"
#include "ravok/client/params.h"
#include "ravok/client/text.h"

namespace ravok {

namespace {

constexpr size_t kValueTextSize = 256;

uint32_t flagsOf(const Parameter& parameter) {
    uint32_t flags = CLAP_PARAM_REQUIRES_PROCESS;
    if (parameter.isDiscrete()) flags |= CLAP_PARAM_IS_STEPPED;
    if (dynamic_cast<const EnumParameter*>(&parameter)) flags |= CLAP_PARAM_IS_ENUM;
    if (parameter.isAutomatable()) flags |= CLAP_PARAM_IS_AUTOMATABLE;
    return flags;
}

}  // namespace

CLAPParameters::CLAPParameters(const Client& client)
    : client_(client), exchangeNormalized_(client.params().size()) {}

bool CLAPParameters::getInfo(uint32_t id, clap_param_info_t& info) {
    const Parameter* parameter = client_.findParam(id);
    if (!parameter) return false;

    Parameter::Range range = parameter->range();
    if (!parameter->isDiscrete()) {
        exchangeNormalized_[id].isSet = true;
        range = {0, 1, parameter->getNormalizedDefault()};
    }
    info = {};
    info.id = id;
    info.flags = flagsOf(*parameter);
    copyText(parameter->name(), info.name);
    info.min_value = range.minimum;
    info.max_value = range.maximum;
    info.default_value = range.initial;
    return true;
}

bool CLAPParameters::getValue(uint32_t id, double& value) const {
    const Parameter* parameter = client_.findParam(id);
    if (!parameter) return false;
    value = paramValueForHost(*parameter);
    return true;
}

bool CLAPParameters::valueToText(uint32_t id, double value, std::span<char> text) const {
    const Parameter* parameter = client_.findParam(id);
    if (!parameter) return false;

    char number[kValueTextSize];
    char unit[kValueTextSize];
    parameter->stringFromNormalizedValue(normalizeParamValue(*parameter, value), number);
    copyText(parameter->label(), unit);
    std::snprintf(text.data(), text.size(), "%s%s%s", number, *unit ? " " : "", unit);
    return true;
}

bool CLAPParameters::textToValue(uint32_t id, std::string_view text, double& value) const {
    const Parameter* parameter = client_.findParam(id);
    if (!parameter) return false;

    const std::optional<double> normalized = parameter->normalizedValueFromString(text);
    if (!normalized) return false;
    value = crossesNormalized(*parameter) ? *normalized : parameter->fromNormalized(*normalized);
    return true;
}

double CLAPParameters::paramValueForHost(const Parameter& parameter) const {
    return crossesNormalized(parameter) ? parameter.getNormalized() : parameter.getPlain();
}

double CLAPParameters::normalizeParamValue(const Parameter& parameter, double hostValue) const {
    return crossesNormalized(parameter) ? hostValue : parameter.toNormalized(hostValue);
}

namespace {

uint32_t plugin_params_count(const clap_plugin_t* plugin) {
    return HostCall(plugin)->parameters().count();
}

bool plugin_params_get_info(const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info) {
    return HostCall(plugin)->parameters().getInfo(index, *info);
}

bool plugin_params_get_value(const clap_plugin_t* plugin, uint32_t id, double* value) {
    return HostCall(plugin)->parameters().getValue(id, *value);
}

bool plugin_params_value_to_text(const clap_plugin_t* plugin, uint32_t id, double value, char* text,
                                 uint32_t capacity) {
    return HostCall(plugin)->parameters().valueToText(id, value, {text, capacity});
}

bool plugin_params_text_to_value(const clap_plugin_t* plugin, uint32_t id, const char* text,
                                 double* value) {
    return HostCall(plugin)->parameters().textToValue(id, hostText(text), *value);
}

void plugin_params_flush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                         const clap_output_events_t* out) {
    HostCall(plugin)->flush(in, out);
}

}  // namespace

constinit const clap_plugin_params_t CLAPParameters::kExtension = {
    .count = plugin_params_count,
    .get_info = plugin_params_get_info,
    .get_value = plugin_params_get_value,
    .value_to_text = plugin_params_value_to_text,
    .text_to_value = plugin_params_text_to_value,
    .flush = plugin_params_flush,
};

}  // namespace ravok
