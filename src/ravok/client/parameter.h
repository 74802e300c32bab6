#pragma once

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ravok/client/listener_list.h"

namespace ravok {

class Client;
class IHostCommand;

/// One automatable value of a plug-in. It has a plain form, which the user sees (hertz, a label's
/// number), and a normalised form from 0 to 1; the kinds in params.h supply the mapping and the
/// text. Whatever is set, the value stays within its range, and NaN leaves it as it is.
///
/// Any thread may read, and reading never waits: the value is one atomic number. The host sets it
/// from the audio or main thread, the editor from its own.
class Parameter {
public:
    /// In plain form.
    struct Range {
        double minimum;
        double maximum;
        double initial;
    };

    virtual ~Parameter() = default;

    int index() const { return index_; }
    std::string_view name() const { return name_; }
    /// The unit that follows the value; may be empty.
    std::string_view label() const { return label_; }
    const Range& range() const { return range_; }
    /// The owner; there is one as soon as the client has been made.
    Client& client() const { return *client_; }

    virtual bool isDiscrete() const = 0;
    bool isAutomatable() const { return automatable_; }
    Parameter& nonAutomatable();

    void addListener(IParameterListener& listener) { listeners_.add(listener); }
    void removeListener(IParameterListener& listener) { listeners_.remove(listener); }

    virtual double toNormalized(double plain) const = 0;
    virtual double fromNormalized(double normalized) const = 0;

    double getPlain() const { return value_.load(std::memory_order_relaxed); }
    double getNormalized() const { return toNormalized(getPlain()); }
    double getNormalizedDefault() const { return toNormalized(range_.initial); }
    double getForHost() const { return getNormalized(); }

    /// Tells nobody.
    void setNormalized(double normalized);
    /// Tells the listeners. Ignored while the user edits the parameter.
    void setFromHost(double normalized);
    /// These two tell the host, then the listeners. They belong inside an edit gesture.
    void setFromGUI(double plain);
    void setFromGUINormalized(double normalized);

    /// A gesture, such as a drag. Gestures nest.
    void beginParamEdit();
    void endParamEdit();
    void beginParamHover();
    void endParamHover();

    /// These write a value without its unit, cut to fit and zero-terminated. They do not allocate.
    void toStringN(std::span<char> text) const { print(getPlain(), text); }
    void toDisplayN(std::span<char> text) const { toStringN(text); }
    void stringFromNormalizedValue(double normalized, std::span<char> text) const;

    /// Nothing when the text is not one of this parameter's.
    std::optional<double> normalizedValueFromString(std::string_view text) const;

protected:
    Parameter(int index, std::string_view name, std::string_view label, Range range);

    double clampToRange(double plain) const;

private:
    friend class Client;

    virtual void print(double plain, std::span<char> text) const = 0;
    virtual std::optional<double> parse(std::string_view text) const = 0;

    double plainValueAt(double normalized) const;
    void store(double plain);
    void reportEdit();
    IHostCommand* host() const;

    Client* client_ = nullptr;
    int index_;
    std::string name_;
    std::string label_;
    Range range_;
    bool automatable_ = true;
    std::atomic<double> value_;
    std::atomic<int> editCount_ = 0;
    ListenerList listeners_{*this};
};

}  // namespace ravok
