// What the knob, the slider, the switch and the background show.

#include <cmath>

#include "rarez/codecs/png/png.h"
#include "ravok/flatwidgets/flat_background_gui.h"
#include "support/allocation_counter.h"
#include "widget_test.h"

namespace ravok {
namespace {

constexpr int kSide = 16;

OwnedImage<RGBA8> resampled(ImageRef<const RGBA8> source, const Box& size,
                            resampler_pixel_layout layout, resampler_datatype type) {
    if (source.w == size.width() && source.h == size.height()) return support::copyOf(source);
    OwnedImage<RGBA8> result(size.width(), size.height());
    resampler_resize(source.pixels, source.w, source.h, static_cast<int>(source.pitch),
                     result.toRef().pixels, size.width(), size.height(), 0, layout, type,
                     RESAMPLER_EDGE_CLAMP, RESAMPLER_FILTER_MKS2013_HS);
    return result;
}

class PicturesTest : public WidgetTest {
protected:
    ImageRef<const RGBA8> frame(int index) const {
        return strip.toRef().crop(Box::rectangle(0, index * kSide, kSide, kSide));
    }

    /// Compares the widget's area with `source`, scaled to it and laid over the ground.
    std::string differencesFrom(ImageRef<const RGBA8> source, const UIElement& widget,
                                resampler_pixel_layout layout, resampler_datatype type) {
        OwnedImage<RGBA8> expected = resampled(source, widget.position(), layout, type);
        for (int y = 0; y < expected.height(); ++y) {
            for (RGBA8& pixel : expected.scanline(y)) {
                pixel = blendColor(pixel, editor->ground, pixel.a);
                pixel.a = 255;
            }
        }
        user.draw();
        return support::differences(user.picture().crop(widget.position()), expected.toRef());
    }

    OwnedImage<RGBA8> strip = support::randomImage<RGBA8>(kSide, 5 * kSide, 1);
};

TEST_F(PicturesTest, EachWidgetShowsItsPictureScaledInItsOwnWay) {
    auto& knob = place<UIFilmstripKnob>({}, level, strip.toRef(), 5);
    auto& slider = place<UIFilmstripSlider>({}, level, strip.toRef(), 5,
                                            UIFilmstripSlider::Orientation::vertical);
    auto& button = place<UIImageSwitch>({}, mode, frame(3), frame(4));
    const std::pair<double, int> frames[] = {{0, 0}, {0.124, 0}, {0.125, 1}, {0.375, 2}, {1, 4}};

    for (const GUISize size : {GUISize{kSide, kSide}, {25, 21}, {9, 21}, {kSide, kSide}}) {
        knob.position(Box::rectangle(3, 1, size.width, size.height));
        slider.position(knob.position().translate(50, 0));
        button.position(knob.position().translate(100, 0));
        for (const auto& [value, index] : frames) {
            level.setFromHost(value);
            mode.setFromHost(value);
            EXPECT_EQ(differencesFrom(frame(index), knob, RESAMPLER_4CHANNEL, RESAMPLER_TYPE_UINT8),
                      "");
            EXPECT_EQ(
                differencesFrom(frame(index), slider, RESAMPLER_RGBA, RESAMPLER_TYPE_UINT8_SRGB),
                "");
            EXPECT_EQ(differencesFrom(frame(value == 1 ? 3 : 4), button, RESAMPLER_RGBA,
                                      RESAMPLER_TYPE_UINT8_SRGB),
                      "");
        }
    }
}

TEST_F(PicturesTest, AFrameIsScaledOnlyOnceForASize) {
    auto& knob = place<UIFilmstripKnob>({0, 0, 30, 30}, level, strip.toRef(), 5);
    const auto allocationsToShow = [&](double value) {
        const support::AllocationCounter allocations;
        level.setFromHost(value);
        user.draw();
        return allocations.onAllThreads();
    };
    EXPECT_GT(allocationsToShow(0), 0U);
    EXPECT_GT(allocationsToShow(1), 0U);
    knob.position({180, 180, 210, 210});  // reaches out of the editor
    EXPECT_EQ(allocationsToShow(0), 0U);
}

TEST_F(PicturesTest, AValueOutsideTheStripShowsItsNearestEnd) {
    const Filmstrip frames(strip.toRef(), 5, kResizePlainChannels);
    EXPECT_EQ(frames.frameAt(-1), 0);
    EXPECT_EQ(frames.frameAt(NAN), 0);
    EXPECT_EQ(frames.frameAt(2), 4);
}

TEST_F(PicturesTest, TheBackgroundIsStretchedToTheEditorAndHidesTheLitLayer) {
    rarez::Image picture;
    picture.type = rarez::PixelType::rgba8;
    picture.data = reinterpret_cast<uint8_t*>(strip.toRef().pixels);
    picture.width = strip.width();
    picture.height = strip.height();
    picture.pitch = static_cast<int>(strip.toRef().pitch);
    rarez::MemoryStream png;
    ASSERT_TRUE(rarez::savePNG(picture, png));

    const auto flat = GUIGraphics::create<FlatBackgroundGUI>(
        SizeConstraints::discreteScales({kSide, 5 * kSide}, {0.65F, 1, 1.5F}), png.bytes());
    auto& lit = flat->emplaceChild<UIElement>(flagPBR);
    lit.position({2, 2, 9, 9});
    support::EditorDriver viewer(*flat, *client);

    for (const GUISize size : {GUISize{16, 80}, {10, 52}, {24, 120}, {16, 80}}) {
        viewer.resize(size);
        viewer.draw();
        lit.setDirtyWhole();
        auto expected =
            resampled(strip.toRef(), boundsOf(size), RESAMPLER_4CHANNEL, RESAMPLER_TYPE_UINT8);
        for (int y = 0; y < size.height; ++y) {
            for (RGBA8& pixel : expected.scanline(y)) pixel.a = 255;
        }
        EXPECT_EQ(support::differences(viewer.screenshot().toRef(), expected.toRef()), "");
    }
}

}  // namespace
}  // namespace ravok
