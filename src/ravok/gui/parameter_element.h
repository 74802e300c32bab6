#pragma once

// What every widget that shows or edits a parameter stands on.

#include <cstdint>

#include "ravok/client/parameter.h"
#include "ravok/gui/element.h"

namespace ravok {

/// One edit gesture, which the host hears begin and end exactly once. While it lasts, the
/// parameter ignores automation.
class ScopedEdit {
public:
    explicit ScopedEdit(Parameter& parameter) : parameter_(parameter) {
        parameter_.beginParamEdit();
    }
    ~ScopedEdit() { parameter_.endParamEdit(); }
    ScopedEdit(const ScopedEdit&) = delete;
    ScopedEdit& operator=(const ScopedEdit&) = delete;

private:
    Parameter& parameter_;
};

/// Sets a plain value in a gesture of its own.
inline void editParameter(Parameter& parameter, double plain) {
    const ScopedEdit edit(parameter);
    parameter.setFromGUI(plain);
}

inline void resetParameter(Parameter& parameter) {
    editParameter(parameter, parameter.range().initial);
}

/// Keeps a listener registered with a parameter, which must outlive it.
class ScopedListener {
public:
    ScopedListener(Parameter& parameter, IParameterListener& listener)
        : parameter_(parameter), listener_(listener) {
        parameter_.addListener(listener_);
    }
    ~ScopedListener() { parameter_.removeListener(listener_); }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

private:
    Parameter& parameter_;
    IParameterListener& listener_;
};

/// An element that listens to one parameter for as long as it lives, and is redrawn whenever the
/// value changes. `Base` is `UIElement` or one of the buffered elements.
template <class Kind, class Base = UIElement>
class UIParameterElement : public Base, public IParameterListener {
public:
    UIParameterElement(UIContext& context, uint32_t flags, Kind& param)
        : Base(context, flags), param_(param), registration_(param, *this) {}

    Kind& param() const { return param_; }

    /// May come on the audio thread.
    void onParameterChanged(Parameter&) override { this->setDirtyWhole(); }

private:
    Kind& param_;
    ScopedListener registration_;
};

}  // namespace ravok
