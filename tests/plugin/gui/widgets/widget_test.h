#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ravok/graphics/font.h"
#include "support/editor_driver.h"
#include "support/font.h"
#include "support/test_client.h"

namespace plugin {

using namespace ravok;
using support::Edit;
using Edits = std::vector<Edit>;

/// trunc((over w + under (255 - w)) / 255) in each colour channel: how a weighted colour lies over
/// the editor's ground.
inline RGBA8 over(RGBA8 top, int weight, RGBA8 under) {
    const auto mix = [weight](int a, int b) {
        return static_cast<uint8_t>((a * weight + b * (255 - weight)) / 255);
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

inline RGBA8 over(RGBA8 top, RGBA8 under) {
    return over(top, top.a, under);
}

/// The colour channels agree within `tolerance`; alpha does not count, as every frame is opaque.
inline testing::AssertionResult near(RGBA8 actual, RGBA8 expected, int tolerance = 0) {
    const bool close = std::abs(actual.r - expected.r) <= tolerance &&
                       std::abs(actual.g - expected.g) <= tolerance &&
                       std::abs(actual.b - expected.b) <= tolerance;
    if (close) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << +actual.r << ", " << +actual.g << ", " << +actual.b
                                       << ") is not within " << tolerance << " of (" << +expected.r
                                       << ", " << +expected.g << ", " << +expected.b << ")";
}

/// An open editor of 300 x 200 pixels on the client that a test makes, with the editor's font.
class PluginWidgetTest : public testing::Test {
protected:
    explicit PluginWidgetTest(Owned<support::TestClient> testClient)
        : client(std::move(testClient)) {}

    template <class Widget, class... Args>
    Widget& place(const Box& box, Args&&... args) {
        auto& widget = editor->emplaceChild<Widget>(std::forward<Args>(args)...);
        widget.position(box);
        return widget;
    }

    Edits takeEdits() { return client->host.takeEdits(); }

    RGBA8 ground() const { return editor->ground; }

    const Font font{support::fontBytes()};
    Owned<support::TestClient> client;
    Owned<support::BlankEditor> editor =
        GUIGraphics::create<support::BlankEditor>(GUISize{300, 200});
    support::EditorDriver user{*editor, *client};
};

}  // namespace plugin
