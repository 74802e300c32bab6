#pragma once

#include <cstdint>
#include <numbers>
#include <span>

#include "ravok/gui/drag_control.h"

namespace ravok {

/// The height profile of a knob's body. Any other value gives the body no height.
enum class KnobShape : int { hollow, cylinder, cone, dome };

/// A rotary control drawn into the PBR maps: a round body that sinks a little while it is dragged,
/// a ring of LEDs that turns with the value, and an arc that is lit from a base angle to the value.
///
/// Knob angles are in radians, 0 pointing up and positive turning clockwise. Lengths given as a
/// fraction of "the radius" are fractions of R, the body's radius in pixels.
class UIKnob : public UIDragControl<> {
public:
    /// The knob listens to `param` for as long as it lives.
    UIKnob(UIContext& context, DraggableParameter param);

    Click onMouseClick(int x, int y, MouseButton button, bool isDoubleClick,
                       MouseState state) override;
    void onMouseMove(int x, int y, int dx, int dy, MouseState state) override;
    void onMouseExit() override;
    void onMouseDrag(int x, int y, int dx, int dy, MouseState state) override;
    void onAnimate(double dt, double time) override;
    void onDrawPBR(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                   std::span<const Box> dirtyRects) override;

    // The angles of the drawing routines, which are those of atan2 with y pointing down.

    float getMinAngle() const { return toDrawingAngle(minAngle); }
    float getBaseAngle() const { return toDrawingAngle(baseAngle); }
    float getMaxAngle() const { return toDrawingAngle(maxAngle); }
    /// Between the minimum and the maximum as the value goes from 0 to 1.
    float getValueAngle() const;

    struct Body {
        float radius = 0.75F;  ///< of half the smaller side of the element
        RGBA8 diffuse{233, 235, 236, 0};
        RGBA8 material{0, 255, 128, 255};
        KnobShape shape = KnobShape::hollow;
        // The alpha of the diffuse colour, which is how much the body glows.
        uint8_t emissiveIdle = 0;
        uint8_t emissiveHovered = 30;  ///< while the mouse is over the body
        uint8_t emissiveDragged = 0;
    };

    struct LEDs {
        int32_t count = 7;
        /// Of the radius: for the LED opposite the pointer, and for the pointer.
        float radiusMin = 0.127F;
        float radiusMax = 0.127F;
        RGBA8 diffuseLit{255, 140, 220, 215};  ///< when the knob is pushed in
        RGBA8 diffuseUnlit{255, 140, 220, 40};
        RGBA8 material{128, 128, 255, 255};
        /// From the centre, of the radius: at rest, and pushed in.
        float distance = 0.8F;
        float distancePushed = 0.7F;
        uint16_t depth = 65000;
    };

    struct Trail {
        bool visible = true;
        RGBA8 diffuseLit{230, 80, 43, 192};  ///< from the base angle to the value
        RGBA8 diffuseUnlit{150, 40, 20, 8};
        /// Used for the lit part when the value lies below the base, if enabled.
        RGBA8 diffuseBelowBase{43, 80, 230, 192};
        bool useColourBelowBase = false;
        /// Of half the smaller side of the element.
        float radiusMin = 0.85F;
        float radiusMax = 0.97F;
        /// Of the radius.
        float offsetX = 0;
        float offsetY = 0;
    };

    Body body;
    LEDs leds;
    Trail trail;
    float minAngle = -0.75F * std::numbers::pi_v<float>;
    float baseAngle = -0.75F * std::numbers::pi_v<float>;
    float maxAngle = 0.75F * std::numbers::pi_v<float>;
    /// How fast the knob sinks in and comes back, per second.
    float animationRate = 40;

protected:
    /// Where the disc of the knob lies in the element, and how far it is pushed in (0 to 1).
    struct Geometry {
        KnobCircle circle;  ///< the largest circle that fits
        float radius;       ///< of the body
        float pushed;
    };

    Geometry geometry() const;

    /// The arc, in the diffuse map alone.
    virtual void drawTrail(ImageRef<RGBA8> diffuseMap, std::span<const Box> dirtyRects);
    /// The body and the LEDs; the trail lies beneath them.
    virtual void drawKnob(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap,
                          ImageRef<RGBA8> materialMap, std::span<const Box> dirtyRects);

    /// Applied to every new value of a drag; a subclass may snap it.
    virtual double roundParamValue(double value, MouseState) { return value; }

private:
    static float toDrawingAngle(float knobAngle) {
        return static_cast<float>(1.5L * std::numbers::pi_v<long double> + knobAngle);
    }

    // Into maps cropped to one dirty rectangle, with the centre moved along.
    void drawBody(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                  Vector2 centre, const Geometry& shape) const;
    void drawLEDs(ImageRef<RGBA8> diffuseMap, ImageRef<L16> depthMap, ImageRef<RGBA8> materialMap,
                  Vector2 centre, const Geometry& shape) const;
    uint8_t emissive() const;

    float pushedAnimation_ = 0;
    bool mouseOverDisc_ = false;
    double valueAtDragStart_ = 0;
    /// Since `valueAtDragStart_`, in element heights: movements add up until they change the value.
    double dragTravel_ = 0;
};

}  // namespace ravok
