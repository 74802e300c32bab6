#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ravok/client/params.h"
#include "ravok/graphics/font.h"
#include "support/editor_driver.h"
#include "support/font.h"
#include "support/images.h"
#include "support/test_client.h"

namespace ravok {

/// An open editor of 320 x 200 pixels that draws only its PBR layer, lit by the real compositor,
/// with parameters of the kinds that the PBR widgets take.
class PBRWidgetTest : public testing::Test {
protected:
    using Edit = support::Edit;
    using Edits = std::vector<Edit>;

    template <class Widget, class... Args>
    Widget& place(const Box& box, Args&&... args) {
        auto& widget = editor->emplaceChild<Widget>(std::forward<Args>(args)...);
        widget.position(box);
        return widget;
    }

    Edits takeEdits() { return client->host.takeEdits(); }

    /// Draws `element` alone into maps of the editor's size that start at the given colours, and
    /// returns what it left in them.
    struct Maps {
        OwnedImage<RGBA8> diffuse;
        OwnedImage<L16> depth;
        OwnedImage<RGBA8> material;
    };
    static Maps drawAlone(UIElement& element, std::span<const Box> areas,
                          RGBA8 diffuse = {10, 20, 30, 40}, L16 depth = {1000},
                          RGBA8 material = {50, 60, 70, 80}) {
        Maps maps{support::filledImage(320, 200, diffuse), support::filledImage(320, 200, depth),
                  support::filledImage(320, 200, material)};
        element.renderPBR(maps.diffuse.toRef(), maps.depth.toRef(), maps.material.toRef(), areas);
        return maps;
    }

    Owned<support::TestClient> client = support::TestClient::with(
        mallocNew<LinearFloatParameter>(0, "Level", "", 0, 1, 0.5),
        mallocNew<IntegerParameter>(1, "Steps", "", 0, 10, 5),
        mallocNew<BoolParameter>(2, "Mode", "", false),
        mallocNew<IntegerParameter>(3, "Choice", "", 0, 3, 2),
        mallocNew<IntegerParameter>(4, "Shift", "", 2, 5, 3),
        mallocNew<LinearFloatParameter>(5, "Cutoff", "Hz", 20, 20000, 1000));
    FloatParameter& level = client->param<FloatParameter>(0);
    IntegerParameter& steps = client->param<IntegerParameter>(1);
    BoolParameter& mode = client->param<BoolParameter>(2);
    IntegerParameter& choice = client->param<IntegerParameter>(3);
    IntegerParameter& shift = client->param<IntegerParameter>(4);
    FloatParameter& cutoff = client->param<FloatParameter>(5);

    const Font font{support::fontBytes()};
    Owned<support::BlankEditor> editor = [] {
        auto blank = GUIGraphics::create<support::BlankEditor>(GUISize{320, 200}, flagPBR);
        // As far as the light reaches, so that a partial redraw is lit as a whole one.
        constexpr int kLightReach = 100;
        blank->setUpdateMargin(kLightReach);
        return blank;
    }();
    support::EditorDriver user{*editor, *client};
};

}  // namespace ravok
