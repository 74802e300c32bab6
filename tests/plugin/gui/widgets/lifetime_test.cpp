// Every widget of the set, however small, draws and takes input cleanly, and a destroyed one is
// never called again.

#include <string_view>
#include <vector>

#include "plugin/gui/widgets/bar_level_label.h"
#include "plugin/gui/widgets/horizontal_menus.h"
#include "plugin/gui/widgets/label.h"
#include "plugin/gui/widgets/led_bargraph.h"
#include "plugin/gui/widgets/level_display.h"
#include "plugin/gui/widgets/message_knob.h"
#include "plugin/gui/widgets/notice_panel.h"
#include "plugin/gui/widgets/param_label.h"
#include "plugin/gui/widgets/peak_label.h"
#include "plugin/gui/widgets/preset_menus.h"
#include "plugin/gui/widgets/round_leds.h"
#include "ravok/flatwidgets/flat_slider.h"
#include "support/images.h"
#include "widget_test.h"

namespace plugin {
namespace {

constexpr std::string_view kItems[] = {"a", "b", "c", "d", "e"};

class LifetimeTest : public PluginWidgetTest {
protected:
    LifetimeTest()
        : PluginWidgetTest(support::TestClient::with(
              mallocNew<IntegerParameter>(0, "Steps", "", 0, 4, 2),
              mallocNew<LinearFloatParameter>(1, "Level", "", 0, 1, 0.5))) {}

    /// One of each, with pictures for the menus and a signal for the displays that take one.
    std::vector<Owned<UIElement>> makeEach() {
        UIContext& context = editor->context();
        std::vector<Owned<UIElement>> made;
        const auto menu = [&](Owned<UIMenu> added) {
            added->setImage(support::randomImage<RGBA8>(10, 25, 3));
            made.push_back(std::move(added));
        };
        menu(mallocNew<UIVerticalDropdownMenu>(context, font, steps, kItems));
        menu(mallocNew<UIhorizontalfloatmenu>(context, font, steps, kItems));
        menu(mallocNew<UIhorizontalfixedmenu>(context, font, steps, kItems));
        menu(mallocNew<UIHorizontalDropMenu>(context, font, steps, kItems));
        menu(mallocNew<UIFixedHorizontalmenu>(context, font, steps, kItems));
        menu(mallocNew<UIUpVerticalmenu>(context, font, steps, client->params(), kItems));
        menu(mallocNew<UIDownVerticalpresetmenu>(context, font, steps, client->params(), kItems));

        const std::vector<float> signal(4096, -3.0F);
        auto bass = mallocNew<UILedBassDisplay>(context);
        bass->push(signal, 44100);
        made.push_back(std::move(bass));
        auto levels = mallocNew<UILevelDisplay>(context, RGBA8{200, 0, 0, 255});
        levels->push(signal, 44100);
        made.push_back(std::move(levels));
        auto input = mallocNew<UILedInputDisplay>(context);
        input->lit = true;
        made.push_back(std::move(input));
        made.push_back(mallocNew<UILedOutputDisplay>(context));

        auto knob = mallocNew<UIFilmstripdemoKnob>(context, level, strip.toRef(), 3, font);
        knob->displayMessage("tiny");
        made.push_back(std::move(knob));
        made.push_back(mallocNew<UIBarLevelLabel>(context, level, font, RGBA8{0, 0, 0, 255}));
        made.push_back(mallocNew<UIFilmstripSlider>(context, level, strip.toRef(), 3,
                                                    UIFilmstripSlider::Orientation::horizontal));

        // And those of the filter's editor.
        auto meter = mallocNew<UILEDBargraph>(context, MeterRange{-60, 6},
                                              UILEDBargraph::Bands{12, 24, 36, 128});
        meter->sendLinearValueToUI(signal, 44100);
        made.push_back(std::move(meter));
        auto peak = mallocNew<UIPEAKClickableLabel>(context, "0.0", font, RGBA8{0, 0, 0, 255}, 22);
        peak->sendPEAKbuffer(signal);
        made.push_back(std::move(peak));
        auto value = mallocNew<UIAdvParamLabel>(context, level);
        value->font(font);
        made.push_back(std::move(value));
        made.push_back(mallocNew<label::UILabel>(context, "Version", font, RGBA8{}, 20));
        made.push_back(mallocNew<UIClickable_NagScreen>(context, font, "Line\n\nLine\n"));
        return made;
    }

    /// Every kind of gesture and change that reaches a listener.
    void touchParameters() {
        for (const Owned<Parameter>& param : client->params()) {
            param->beginParamHover();
            param->beginParamEdit();
            param->setFromGUINormalized(0.75);
            param->endParamEdit();
            param->endParamHover();
            param->setFromHost(0.25);
        }
    }

    IntegerParameter& steps = client->param<IntegerParameter>(0);
    LinearFloatParameter& level = client->param<LinearFloatParameter>(1);
    OwnedImage<RGBA8> strip = support::randomImage<RGBA8>(8, 24, 5);
};

TEST_F(LifetimeTest, TinyAndEmptyWidgetsDrawAndTakeInputCleanly) {
    for (const Box& box : {Box{0, 0, 0, 0}, Box{5, 5, 6, 6}, Box{10, 10, 13, 12},
                           Box{20, 20, 22, 27}, Box{40, 40, 40, 60}}) {
        for (Owned<UIElement>& widget : makeEach()) {
            editor->addChild(std::move(widget)).position(box);
        }
        user.frame();
        for (int dx = -1; dx <= box.width(); ++dx) {
            user.moveTo(box.minX + dx, box.minY);
            user.press(box.minX + dx, box.minY + box.height() / 2);
            user.moveBy(2, -3);
            user.release();
            user.frame();
        }
        touchParameters();
        user.frame();
    }
    SUCCEED();  // what counts is that the sanitizers found nothing
}

TEST_F(LifetimeTest, ADestroyedWidgetIsNeverCalledAgain) {
    std::vector<Owned<UIElement>> widgets = makeEach();
    for (Owned<UIElement>& widget : widgets) widget->position({0, 0, 40, 40});
    touchParameters();
    user.draw();

    widgets.clear();
    touchParameters();
    EXPECT_TRUE(user.draw().empty());
}

}  // namespace
}  // namespace plugin
