#pragma once

// The one way in which all knobs and sliders follow the mouse.

#include <cstdint>
#include <limits>
#include <optional>

#include "ravok/client/params.h"
#include "ravok/gui/parameter_element.h"
#include "ravok/math/vector.h"

namespace ravok {

/// The kinds of parameter that can be dragged. Binding another kind does not compile.
struct DraggableParameter {
    DraggableParameter(FloatParameter& kind) : parameter(kind) {}
    DraggableParameter(IntegerParameter& kind) : parameter(kind) {}

    Parameter& parameter;
};

/// One movement of the mouse along a control's axis, which points towards lower values.
struct DragStep {
    static DragStep along(int position, int movement, int controlLength) {
        return {position, static_cast<float>(movement) / static_cast<float>(controlLength)};
    }

    int position;  ///< where the mouse is now, in pixels
    float travel;  ///< how far it came, in lengths of the control
};

/// Holds a value at 0 or 1 until the mouse is back at the point where it got there.
class EndStops {
public:
    /// `wanted` within 0..1, or nothing while the mouse is beyond a crosspoint.
    std::optional<double> limit(double current, double wanted, int position);

    void clearCrosspoints() { *this = {}; }

private:
    static constexpr int kNoBottom = std::numeric_limits<int>::max();
    static constexpr int kNoTop = std::numeric_limits<int>::min();

    int bottomCrosspoint_ = kNoBottom;
    int topCrosspoint_ = kNoTop;
};

/// The circle inscribed in the largest square that can be centred in a knob.
struct KnobCircle {
    KnobCircle(int width, int height);

    /// A point on the rim is outside.
    bool contains(int x, int y) const;

    Vector2 centre;
    float radius;
};

/// A knob or slider. A drag is one edit gesture, and the parameter hears of the mouse's hovering.
/// A subclass calls `resetOnRequest` when it takes a click, and `draggedValue` for each movement.
template <class Base = UIElement>
class UIDragControl : public UIParameterElement<Parameter, Base> {
public:
    UIDragControl(UIContext& context, uint32_t flags, DraggableParameter param)
        : UIParameterElement<Parameter, Base>(context, flags, param.parameter) {}

    /// Drags change nothing from now on; a click still resets.
    void disable() { disabled_ = true; }

    void onMouseEnter() override { this->param().beginParamHover(); }
    void onMouseExit() override { this->param().endParamHover(); }

    void onBeginDrag() override {
        edit_.emplace(this->param());
        this->setDirtyWhole();
    }

    void onStopDrag() override {
        edit_.reset();
        endStops_.clearCrosspoints();
        this->setDirtyWhole();
    }

    /// The change of the normalised value for a drag over the control's whole length.
    float sensitivity = 0.25F;

protected:
    /// A double click or an Alt click sets the default, in a gesture of its own.
    void resetOnRequest(bool isDoubleClick, MouseState state) {
        if (isDoubleClick || state.altPressed) resetParameter(this->param());
    }

    /// The normalised value to which `step` leads from `current`; nothing when it is ignored.
    /// Ctrl and Shift slow the drag down, and Alt leads to the default.
    std::optional<double> draggedValue(double current, DragStep step, MouseState state) {
        if (disabled_) return std::nullopt;
        const float speed = state.ctrlPressed || state.shiftPressed ? kFineSpeed : 1.0F;
        const double wanted = state.altPressed ? this->param().getNormalizedDefault()
                                               : current - step.travel * speed * sensitivity;
        return endStops_.limit(current, wanted, step.position);
    }

private:
    static constexpr float kFineSpeed = 0.1F;

    std::optional<ScopedEdit> edit_;
    EndStops endStops_;
    bool disabled_ = false;
};

}  // namespace ravok
