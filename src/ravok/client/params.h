#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ravok/client/parameter.h"
#include "ravok/core/vec.h"

// The kinds of parameter. In the equations v is the plain value and n the normalised one.

namespace ravok {

/// A continuous value, shown with two decimals.
class FloatParameter : public Parameter {
public:
    double value() const { return getPlain(); }
    double minValue() const { return range().minimum; }
    double maxValue() const { return range().maximum; }
    double defaultValue() const { return range().initial; }

    bool isDiscrete() const final { return false; }

protected:
    FloatParameter(int index, std::string_view name, std::string_view label, Range range,
                   int decimals = 2);

private:
    void print(double plain, std::span<char> text) const final;
    std::optional<double> parse(std::string_view text) const final;

    int decimals_;
};

/// v = min + (max - min) n
class LinearFloatParameter final : public FloatParameter {
public:
    LinearFloatParameter(int index, std::string_view name, std::string_view label, double minimum,
                         double maximum, double initial);

    double toNormalized(double plain) const override;
    double fromNormalized(double normalized) const override;
};

/// v = min (max / min)^n
class LogFloatParameter final : public FloatParameter {
public:
    LogFloatParameter(int index, std::string_view name, std::string_view label, double minimum,
                      double maximum, double initial);

    double toNormalized(double plain) const override;
    double fromNormalized(double normalized) const override;
};

/// v + offset = low (high / low)^(n^shape), with low = min + offset and high = max + offset.
/// The offset lets a logarithmic range start at or below zero.
class LogFloatParameterEx final : public FloatParameter {
public:
    LogFloatParameterEx(int index, std::string_view name, std::string_view label, double minimum,
                        double maximum, double initial, double shape, double offset);

    double toNormalized(double plain) const override;
    double fromNormalized(double normalized) const override;

private:
    double shape_;
    double offset_;
};

/// Decibels from minus infinity up, shown with one decimal: gain(v) = gain(max) n^shape
class GainParameter final : public FloatParameter {
public:
    GainParameter(int index, std::string_view name, double maximumDb, double initialDb,
                  double shape);

    double toNormalized(double plain) const override;
    double fromNormalized(double normalized) const override;

private:
    double shape_;
};

/// v = min + (max - min) n^shape
class PowFloatParameter final : public FloatParameter {
public:
    PowFloatParameter(int index, std::string_view name, std::string_view label, double minimum,
                      double maximum, double initial, double shape);

    double toNormalized(double plain) const override;
    double fromNormalized(double normalized) const override;

private:
    double shape_;
};

/// The power curve from the middle of the range towards both its ends.
class BipolarFloatParameter final : public FloatParameter {
public:
    BipolarFloatParameter(int index, std::string_view name, std::string_view label, double minimum,
                          double maximum, double initial, double shape);

    double toNormalized(double plain) const override;
    double fromNormalized(double normalized) const override;

private:
    double shape_;
};

/// A whole number: v = round(min + (max - min) n). When min = max, n is NaN.
class IntegerParameter : public Parameter {
public:
    IntegerParameter(int index, std::string_view name, std::string_view label, int minimum,
                     int maximum, int initial);

    int value() const { return static_cast<int>(getPlain()); }
    int minValue() const { return static_cast<int>(range().minimum); }
    int maxValue() const { return static_cast<int>(range().maximum); }
    int defaultValue() const { return static_cast<int>(range().initial); }

    bool isDiscrete() const final { return true; }
    double toNormalized(double plain) const final;
    double fromNormalized(double normalized) const final;

private:
    void print(double plain, std::span<char> text) const override;
    std::optional<double> parse(std::string_view text) const override;
};

/// A choice among one or more labels, numbered from 0.
class EnumParameter final : public IntegerParameter {
public:
    EnumParameter(int index, std::string_view name, std::span<const std::string_view> labels,
                  int initial);

private:
    void print(double plain, std::span<char> text) const override;
    std::optional<double> parse(std::string_view text) const override;

    Vec<std::string> labels_;
};

/// "yes" from n = 0.5 up, else "no".
class BoolParameter final : public Parameter {
public:
    BoolParameter(int index, std::string_view name, std::string_view label, bool initial);

    bool value() const { return getPlain() != 0; }
    bool defaultValue() const { return range().initial != 0; }

    bool isDiscrete() const override { return true; }
    double toNormalized(double plain) const override;
    double fromNormalized(double normalized) const override;

private:
    void print(double plain, std::span<char> text) const override;
    std::optional<double> parse(std::string_view text) const override;
};

}  // namespace ravok
