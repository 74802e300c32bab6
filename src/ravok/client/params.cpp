#include "ravok/client/params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ravok/client/text.h"
#include "ravok/core/numbers.h"

namespace ravok {

namespace {

constexpr double kNepersPerDecibel = 0.11512925464970228;  // ln 10 / 20
constexpr double kDecibelsPerNeper = 8.685889638065037;    // 20 / ln 10
constexpr size_t kMaxNumberLength = 127;

double clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

/// How far along the range `plain` lies, from 0 to 1.
double fractionOf(const Parameter::Range& range, double plain) {
    return clamp01((plain - range.minimum) / (range.maximum - range.minimum));
}

double valueAt(const Parameter::Range& range, double fraction) {
    return range.minimum + (range.maximum - range.minimum) * fraction;
}

double logFractionOf(double low, double high, double value) {
    return clamp01(std::log(value / low) / std::log(high / low));
}

double logValueAt(double low, double high, double fraction) {
    return low * std::exp(std::log(high / low) * fraction);
}

/// Raises a fraction's distance from the middle to a power.
double bendAroundMiddle(double fraction, double exponent) {
    const double x = 2 * fraction - 1;
    return clamp01((1 + std::copysign(std::pow(std::abs(x), exponent), x)) * 0.5);
}

double gainOf(double decibels) {
    return std::exp(decibels * kNepersPerDecibel);
}

std::optional<double> parseNumber(std::string_view text, NumberSyntax syntax) {
    if (text.size() > kMaxNumberLength) return std::nullopt;
    return parseNumberLiteral(text, syntax).value;
}

int lastIndexOf(std::span<const std::string_view> labels) {
    if (labels.empty()) fatal("an enumerated parameter needs a label");
    return static_cast<int>(labels.size()) - 1;
}

}  // namespace

FloatParameter::FloatParameter(int index, std::string_view name, std::string_view label,
                               Range range, int decimals)
    : Parameter(index, name, label, range), decimals_(decimals) {}

void FloatParameter::print(double plain, std::span<char> text) const {
    // 0 dB comes back from a saved state a hair lower, and should not read "-0.0" for that.
    const bool roundsToZero = std::abs(plain) * std::pow(10.0, decimals_) < 0.5;
    printFixed(roundsToZero ? 0.0 : plain, decimals_, text);
}

std::optional<double> FloatParameter::parse(std::string_view text) const {
    return parseNumber(text, NumberSyntax::floating);
}

LinearFloatParameter::LinearFloatParameter(int index, std::string_view name, std::string_view label,
                                           double minimum, double maximum, double initial)
    : FloatParameter(index, name, label, {minimum, maximum, initial}) {}

double LinearFloatParameter::toNormalized(double plain) const {
    return fractionOf(range(), plain);
}

double LinearFloatParameter::fromNormalized(double normalized) const {
    return clampToRange(valueAt(range(), normalized));
}

LogFloatParameter::LogFloatParameter(int index, std::string_view name, std::string_view label,
                                     double minimum, double maximum, double initial)
    : FloatParameter(index, name, label, {minimum, maximum, initial}) {}

double LogFloatParameter::toNormalized(double plain) const {
    return logFractionOf(minValue(), maxValue(), clampToRange(plain));
}

double LogFloatParameter::fromNormalized(double normalized) const {
    return logValueAt(minValue(), maxValue(), normalized);
}

LogFloatParameterEx::LogFloatParameterEx(int index, std::string_view name, std::string_view label,
                                         double minimum, double maximum, double initial,
                                         double shape, double offset)
    : FloatParameter(index, name, label, {minimum, maximum, initial}),
      shape_(shape),
      offset_(offset) {}

double LogFloatParameterEx::toNormalized(double plain) const {
    const double fraction =
        logFractionOf(minValue() + offset_, maxValue() + offset_, clampToRange(plain) + offset_);
    return clamp01(std::pow(fraction, 1 / shape_));
}

double LogFloatParameterEx::fromNormalized(double normalized) const {
    const double fraction = std::pow(clamp01(normalized), shape_);
    return clampToRange(logValueAt(minValue() + offset_, maxValue() + offset_, fraction) - offset_);
}

GainParameter::GainParameter(int index, std::string_view name, double maximumDb, double initialDb,
                             double shape)
    : FloatParameter(index, name, "dB",
                     {-std::numeric_limits<double>::infinity(), maximumDb, initialDb}, 1),
      shape_(shape) {}

double GainParameter::toNormalized(double plain) const {
    return clamp01(std::pow(gainOf(plain) / gainOf(maxValue()), 1 / shape_));
}

double GainParameter::fromNormalized(double normalized) const {
    return std::log(gainOf(maxValue()) * std::pow(normalized, shape_)) * kDecibelsPerNeper;
}

PowFloatParameter::PowFloatParameter(int index, std::string_view name, std::string_view label,
                                     double minimum, double maximum, double initial, double shape)
    : FloatParameter(index, name, label, {minimum, maximum, initial}), shape_(shape) {}

double PowFloatParameter::toNormalized(double plain) const {
    return clamp01(std::pow(fractionOf(range(), plain), 1 / shape_));
}

double PowFloatParameter::fromNormalized(double normalized) const {
    return clampToRange(valueAt(range(), std::pow(normalized, shape_)));
}

BipolarFloatParameter::BipolarFloatParameter(int index, std::string_view name,
                                             std::string_view label, double minimum, double maximum,
                                             double initial, double shape)
    : FloatParameter(index, name, label, {minimum, maximum, initial}), shape_(shape) {}

double BipolarFloatParameter::toNormalized(double plain) const {
    return bendAroundMiddle(fractionOf(range(), plain), 1 / shape_);
}

double BipolarFloatParameter::fromNormalized(double normalized) const {
    return clampToRange(valueAt(range(), bendAroundMiddle(normalized, shape_)));
}

IntegerParameter::IntegerParameter(int index, std::string_view name, std::string_view label,
                                   int minimum, int maximum, int initial)
    : Parameter(index, name, label,
                {static_cast<double>(minimum), static_cast<double>(maximum),
                 static_cast<double>(initial)}) {}

double IntegerParameter::toNormalized(double plain) const {
    if (minValue() == maxValue()) return std::numeric_limits<double>::quiet_NaN();
    return fractionOf(range(), std::trunc(plain));
}

double IntegerParameter::fromNormalized(double normalized) const {
    if (std::isnan(normalized)) return minValue();
    return clampToRange(std::round(valueAt(range(), normalized)));
}

void IntegerParameter::print(double plain, std::span<char> text) const {
    std::snprintf(text.data(), text.size(), "%d", static_cast<int>(plain));
}

std::optional<double> IntegerParameter::parse(std::string_view text) const {
    return parseNumber(text, NumberSyntax::integer);
}

EnumParameter::EnumParameter(int index, std::string_view name,
                             std::span<const std::string_view> labels, int initial)
    : IntegerParameter(index, name, "", 0, lastIndexOf(labels),
                       std::clamp(initial, 0, lastIndexOf(labels))) {
    for (const std::string_view label : labels) labels_.pushBack(std::string(label));
}

void EnumParameter::print(double plain, std::span<char> text) const {
    copyText(labels_[static_cast<size_t>(plain)], text);
}

std::optional<double> EnumParameter::parse(std::string_view text) const {
    const std::string* found = std::find(labels_.begin(), labels_.end(), text);
    if (found == labels_.end()) return std::nullopt;
    return static_cast<double>(found - labels_.begin());
}

BoolParameter::BoolParameter(int index, std::string_view name, std::string_view label, bool initial)
    : Parameter(index, name, label, {0, 1, initial ? 1.0 : 0.0}) {}

double BoolParameter::toNormalized(double plain) const {
    return clamp01(plain);
}

double BoolParameter::fromNormalized(double normalized) const {
    return normalized >= 0.5 ? 1 : 0;
}

void BoolParameter::print(double plain, std::span<char> text) const {
    copyText(plain != 0 ? "yes" : "no", text);
}

std::optional<double> BoolParameter::parse(std::string_view text) const {
    if (text == "yes") return 1;
    if (text == "no") return 0;
    return std::nullopt;
}

}  // namespace ravok
