#include "ravok/client/parameter.h"

#include <algorithm>
#include <cmath>

#include "ravok/client/client.h"

namespace ravok {

static_assert(std::atomic<double>::is_always_lock_free);

Parameter::Parameter(int index, std::string_view name, std::string_view label, Range range)
    : index_(index), name_(name), label_(label), range_(range), value_(range.initial) {}

Parameter& Parameter::nonAutomatable() {
    automatable_ = false;
    return *this;
}

void Parameter::setNormalized(double normalized) {
    if (!std::isnan(normalized)) store(plainValueAt(normalized));
}

void Parameter::setFromHost(double normalized) {
    if (editCount_ > 0) return;
    setNormalized(normalized);
    listeners_.announceChange();
}

void Parameter::setFromGUI(double plain) {
    store(plain);
    reportEdit();
}

void Parameter::setFromGUINormalized(double normalized) {
    setNormalized(normalized);
    reportEdit();
}

void Parameter::beginParamEdit() {
    ++editCount_;
    if (host()) host()->beginParamEdit(index_);
    listeners_.announceGesture(&IParameterListener::onBeginParameterEdit);
}

void Parameter::endParamEdit() {
    if (host()) host()->endParamEdit(index_);
    listeners_.announceGesture(&IParameterListener::onEndParameterEdit);
    --editCount_;
}

void Parameter::beginParamHover() {
    listeners_.announceGesture(&IParameterListener::onBeginParameterHover);
}

void Parameter::endParamHover() {
    listeners_.announceGesture(&IParameterListener::onEndParameterHover);
}

void Parameter::stringFromNormalizedValue(double normalized, std::span<char> text) const {
    print(plainValueAt(normalized), text);
}

std::optional<double> Parameter::normalizedValueFromString(std::string_view text) const {
    const std::optional<double> plain = parse(text);
    if (!plain) return std::nullopt;
    return toNormalized(*plain);
}

double Parameter::clampToRange(double plain) const {
    return std::clamp(plain, range_.minimum, range_.maximum);
}

double Parameter::plainValueAt(double normalized) const {
    return fromNormalized(std::clamp(normalized, 0.0, 1.0));
}

void Parameter::store(double plain) {
    if (std::isnan(plain)) return;
    value_.store(clampToRange(isDiscrete() ? std::round(plain) : plain), std::memory_order_relaxed);
}

void Parameter::reportEdit() {
    if (host()) host()->paramAutomate(index_, static_cast<float>(getNormalized()));
    listeners_.announceChange();
}

IHostCommand* Parameter::host() const {
    return client_ ? client_->hostCommand() : nullptr;
}

}  // namespace ravok
