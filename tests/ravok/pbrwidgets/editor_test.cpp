// An editor that holds the whole PBR set, lit by the real compositor.

#include <cmath>
#include <cstdlib>
#include <map>

#include "ravok/pbrwidgets/color_correction.h"
#include "ravok/pbrwidgets/imageknob.h"
#include "ravok/pbrwidgets/label.h"
#include "ravok/pbrwidgets/logo.h"
#include "ravok/pbrwidgets/onoffswitch.h"
#include "ravok/pbrwidgets/paramhint.h"
#include "ravok/pbrwidgets/slider.h"
#include "ravok/pbrwidgets/textbox.h"
#include "support/pbr_scene.h"
#include "widget_test.h"

namespace ravok {
namespace {

/// A knob picture of n x n tiles: a disc with a notch that points up, domed, with a rim of metal.
/// Its coverage, colour, height and material are each a function of the position in the tile,
/// from -1 to 1 across it.
struct KnobPicture {
    static constexpr int n = 48;

    /// 0 outside the disc, 1 well inside it.
    static float coverage(float x, float y) {
        return std::clamp((0.9F - std::hypot(x, y)) * n / 2, 0.0F, 1.0F);
    }
    static float height(float x, float y) { return std::max(0.0F, 1 - (x * x + y * y)); }
    static bool notch(float x, float y) { return std::abs(x) < 0.1F && y < -0.4F; }
    static RGBA8 color(float x, float y) {
        return notch(x, y) ? RGBA8{250, 200, 60, 120} : RGBA8{60, 64, 70, 0};
    }
    static RGBA8 material(float x, float y) {
        return std::hypot(x, y) > 0.7F ? RGBA8{40, 255, 200, 255} : RGBA8{150, 0, 60, 255};
    }

    template <class Paint>
    static void eachPixel(const Paint& paint) {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const auto at = [](int i) { return (2 * static_cast<float>(i) + 1) / n - 1; };
                paint(x, y, at(x), at(y));
            }
        }
    }

    static KnobImage fiveTiles() {
        OwnedImage<RGBA8> picture = support::filledImage<RGBA8>(5 * n, n, {});
        eachPixel([&](int x, int y, float u, float v) {
            const auto byte = [](float unit) { return static_cast<uint8_t>(unit * 255 + 0.5F); };
            picture(x, y) = {byte(coverage(u, v)), 0, 0, 255};
            picture(n + x, y) = color(u, v);
            const uint8_t grey = byte(height(u, v));
            picture(2 * n + x, y) = {grey, grey, grey, 255};
            picture(3 * n + x, y) = material(u, v);
        });
        return KnobImage(std::move(picture));
    }

    static KnobImage threeTiles() {
        OwnedImage<RGBA16> picture = support::filledImage<RGBA16>(3 * n, n, {});
        eachPixel([&](int x, int y, float u, float v) {
            const float a = coverage(u, v);
            const auto premultiplied = [a](RGBA8 c) {
                const auto word = [a](uint8_t byte) {
                    return static_cast<uint16_t>(byte * 257 * a + 0.5F);
                };
                return RGBA16{word(c.r), word(c.g), word(c.b), word(255)};
            };
            picture(x, y) = premultiplied(color(u, v));
            picture(n + x, y) = {0, static_cast<uint16_t>(65535 * a * height(u, v)), 0,
                                 static_cast<uint16_t>(65535 * a)};
            picture(2 * n + x, y) = premultiplied(material(u, v));
        });
        return KnobImage(std::move(picture));
    }
};

OwnedImage<RGBA8> logoPicture() {
    OwnedImage<RGBA8> picture = support::filledImage<RGBA8>(60, 24, {});
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool stripe = (x / 6 + y / 6) % 2 == 0;
            picture(x, y) = stripe ? RGBA8{240, 240, 255, 255} : RGBA8{30, 120, 220, 160};
        }
    }
    return picture;
}

class PBRSetTest : public PBRWidgetTest {
protected:
    /// Places every widget of the set, at its usual size or at `size` when that is given.
    void placeAll(std::optional<Box> size = std::nullopt) {
        const auto at = [&](Box box) {
            if (!size) return box;
            return Box::rectangle(box.minX, box.minY, size->width(), size->height());
        };
        knob = &place<UIKnob>(at({10, 10, 80, 80}), level);
        imageKnob = &place<UIImageKnob>(at({90, 10, 160, 80}), level, fiveTiles);
        imageKnob->trail.useColourBelowBase = true;
        imageKnob16 = &place<UIImageKnob>(at({170, 10, 240, 80}), steps, threeTiles);
        imageKnob16->cubicDiffuse = true;
        imageKnob16->imageScale = 1.5F;
        slider = &place<UISlider>(at({260, 10, 290, 150}), steps);
        onOff = &place<UIOnOffSwitch>(at({10, 100, 50, 140}), mode);
        choiceSwitch = &place<UIOnOffSwitch>(at({60, 100, 120, 140}), choice);
        choiceSwitch->orientation = UIOnOffSwitch::Orientation::horizontal;
        textBox = &place<UITextBox>(at({10, 160, 120, 190}), font, 14, RGBA8{240, 240, 240, 60},
                                    RGBA8{30, 32, 36, 0});
        hint = &place<UIParamHint>(at({130, 100, 250, 140}), level, font);
        label = &place<UILabel>(at({130, 150, 250, 170}), font, "Ravok PBR");
        label->textColor({250, 220, 160, 90});
        label->clickable = true;
        logo = &place<UILogo>(at({130, 172, 190, 196}), logoPicture());
        logo->baseEmissive = 20;
        grading = &place<UIColorCorrection>(at({200, 172, 320, 200}));
        grading->setLiftGammaGainContrastRGB(0.1F, 1.2F, 1, 0.3F, 0, 1, 0.9F, 0.3F, 0, 0.9F, 1.1F,
                                             0.3F);
    }

    std::vector<UIElement*> all() const {
        return {knob,    imageKnob, imageKnob16, slider, onOff,  choiceSwitch,
                textBox, hint,      label,       logo,   grading};
    }

    /// Some of it moved, pressed and typed, as a user leaves it.
    void play() {
        user.drag(45, 45, 0, -30);
        user.press(285, 100);
        user.moveBy(0, -40);
        for (int i = 0; i < 4; ++i) user.frame();  // the hint half-way in
        user.release();
        user.click(30, 120);
        user.click(60, 175);
        for (const Key key : {getKeyFromAlphanumeric(U'P'), getKeyFromAlphanumeric(U'B'),
                              getKeyFromAlphanumeric(U'R')})
            user.type(key);
        user.moveTo(150, 185);
        for (int i = 0; i < 10; ++i) user.frame();
    }

    const KnobImage fiveTiles = KnobPicture::fiveTiles();
    const KnobImage threeTiles = KnobPicture::threeTiles();
    UIKnob* knob = nullptr;
    UIImageKnob* imageKnob = nullptr;
    UIImageKnob* imageKnob16 = nullptr;
    UISlider* slider = nullptr;
    UIOnOffSwitch* onOff = nullptr;
    UIOnOffSwitch* choiceSwitch = nullptr;
    UITextBox* textBox = nullptr;
    UIParamHint* hint = nullptr;
    UILabel* label = nullptr;
    UILogo* logo = nullptr;
    UIColorCorrection* grading = nullptr;
};

TEST_F(PBRSetTest, EveryWidgetShowsThroughTheCompositor) {
    const OwnedImage<RGBA8> blank = user.screenshot();
    placeAll();
    play();
    const OwnedImage<RGBA8> picture = user.screenshot();
    if (const char* folder = std::getenv("RAVOK_PICTURES")) {
        support::savePpm(picture.toRef(), std::string(folder) + "/pbr-widgets.ppm");
    }
    for (UIElement* widget : all()) {
        const Box box = widget->position();
        int changed = 0;
        for (int y = box.minY; y < box.maxY; ++y) {
            for (int x = box.minX; x < box.maxX; ++x) changed += picture(x, y) != blank(x, y);
        }
        EXPECT_GT(changed, box.width() * box.height() / 20) << widget - all()[0];
    }
}

TEST_F(PBRSetTest, ManySmallDirtyBoxesDrawWhatOneWholeBoxDoes) {
    placeAll();
    play();
    user.draw();
    const std::vector<Box> tiles = support::tilesOf({0, 0, 320, 200}, 7, 5);
    for (UIElement* widget : all()) {
        const Box whole = widget->position();
        const Maps once = drawAlone(*widget, {&whole, 1});
        widget->setDirtyWhole();
        const Maps inPieces = drawAlone(*widget, tiles);
        const auto differences = [](const auto& a, const auto& b) {
            return support::differences(a.toRef(), b.toRef());
        };
        EXPECT_EQ(differences(inPieces.diffuse, once.diffuse), "") << widget - all()[0];
        EXPECT_EQ(differences(inPieces.depth, once.depth), "") << widget - all()[0];
        EXPECT_EQ(differences(inPieces.material, once.material), "") << widget - all()[0];
    }

    // The same through the whole pipeline, with the lighting and the colour correction.
    const OwnedImage<RGBA8> picture = user.screenshot();
    for (const Box& tile : support::tilesOf({0, 0, 320, 200}, 9, 7)) editor->setDirty(tile);
    EXPECT_FALSE(user.draw().empty());
    EXPECT_EQ(support::differences(user.picture(), picture.toRef()), "");
}

TEST_F(PBRSetTest, TinyAndEmptyWidgetsDrawAndTakeInputSafely) {
    const OwnedImage<RGBA8> blank = user.screenshot();
    for (const Box size :
         {Box{0, 0, 0, 0}, Box{0, 0, 1, 1}, Box{0, 0, 2, 3}, Box{0, 0, 1, 30}, Box{0, 0, 30, 1}}) {
        placeAll(size);
        const int x = size.width() / 2;
        const int y = size.height() / 2;
        for (UIElement* widget : all()) {
            const Box box = widget->position();
            user.press(box.minX + x, box.minY + y);
            user.moveBy(1, -3);
            user.type(Key::a);
            user.frame();
            user.release();
        }
        for (int i = 0; i < 5; ++i) user.frame();

        // Every gesture that a press began, its release ended.
        std::map<int, int> open;
        for (const Edit& edit : takeEdits()) {
            if (edit.kind == Edit::begin) ++open[edit.index];
            if (edit.kind == Edit::end) --open[edit.index];
        }
        for (const auto& [index, count] : open)
            EXPECT_EQ(count, 0) << index << " at " << size.width() << " x " << size.height();
        // Widgets without an area draw nothing.
        if (size.empty()) {
            EXPECT_EQ(support::differences(user.screenshot().toRef(), blank.toRef()), "");
        }
    }
}

}  // namespace
}  // namespace ravok
