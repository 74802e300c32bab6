#pragma once

#include <gtest/gtest.h>

#include "ravok/flatwidgets/flat_knob.h"
#include "ravok/flatwidgets/flat_slider.h"
#include "ravok/flatwidgets/flat_switch.h"
#include "support/editor_driver.h"
#include "support/images.h"
#include "support/test_client.h"

namespace ravok {

/// An open editor of 200 x 200 pixels, with one parameter of each kind.
class WidgetTest : public testing::Test {
protected:
    template <class Widget, class... Args>
    Widget& place(const Box& box, Args&&... args) {
        auto& widget = editor->emplaceChild<Widget>(std::forward<Args>(args)...);
        widget.position(box);
        return widget;
    }

    Owned<support::TestClient> client =
        support::TestClient::with(mallocNew<LinearFloatParameter>(0, "Level", "", 0, 1, 0.5),
                                  mallocNew<IntegerParameter>(1, "Steps", "", 0, 4, 2),
                                  mallocNew<BoolParameter>(2, "Mode", "", false));
    FloatParameter& level = client->param<FloatParameter>(0);
    IntegerParameter& steps = client->param<IntegerParameter>(1);
    BoolParameter& mode = client->param<BoolParameter>(2);
    Owned<support::BlankEditor> editor =
        GUIGraphics::create<support::BlankEditor>(GUISize{200, 200});
    support::EditorDriver user{*editor, *client};
};

}  // namespace ravok
