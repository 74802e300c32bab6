#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "ravok/flatwidgets/flat_knob.h"
#include "ravok/gui/text_style.h"
#include "ravok/math/vector.h"

namespace plugin {

/// A strip knob that shows a message over itself while the user holds it. The message is drawn
/// without letter spacing. Everything here is for the thread that handles input.
class UIFilmstripdemoKnob final : public ravok::UIFilmstripKnob, public ravok::StyledText {
public:
    static constexpr size_t kMaxMessageLength = 256;

    UIFilmstripdemoKnob(ravok::UIContext& context, ravok::DraggableParameter param,
                        ravok::ImageRef<const ravok::RGBA8> filmstrip, int numFrames,
                        const ravok::Font& font);

    /// Keeps the first `kMaxMessageLength` bytes. They show from the next press on.
    void displayMessage(std::string_view text);

    float sensivity() const { return sensitivity; }
    float sensivity(float value) { return sensitivity = value; }

    /// From the knob's centre to the middle of the message's baseline.
    ravok::Vector2 textOffset{0.0F, 10.0F};

    /// Knob and message are drawn only while at least one of these is set.
    bool firstDrawFlag = false;
    bool secondDrawFlag = true;

    void onBeginDrag() override;
    void onStopDrag() override;
    void onDrawRaw(ravok::ImageRef<ravok::RGBA8> rawMap,
                   std::span<const ravok::Box> dirtyRects) override;

private:
    std::array<char, kMaxMessageLength> messageBuffer_{};
    std::string_view message_;
    bool messageShown_ = false;
};

}  // namespace plugin
