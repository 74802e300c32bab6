#include <functional>

#include "ravok/gui/image_blend.h"
#include "test_elements.h"

namespace ravok {
namespace {

using BufferedElementTest = OpenEditorTest;

class ScriptedRaw : public UIBufferedElementRaw {
public:
    using UIBufferedElementRaw::UIBufferedElementRaw;

    std::vector<RGBA8> found;  ///< at the start of each drawing, with the opacity as alpha
    std::function<void()> whileDrawing = [] {};

private:
    void onDrawBufferedRaw(ImageRef<RGBA8> colorBuffer, ImageRef<L8> opacityBuffer) override {
        EXPECT_EQ(colorBuffer.bounds(), Box::rectangle(0, 0, width(), height()));
        const RGBA8 color = colorBuffer(0, 0);
        found.push_back({color.r, color.g, color.b, opacityBuffer(0, 0).l});
        colorBuffer.fillAll(kRed);
        opacityBuffer.fillAll({255});
        whileDrawing();
    }
};

constexpr RGBA8 kCleared{0, 0, 0, 0};

TEST_F(BufferedElementTest, DrawsAnewOnlyWhenMarkedOrResized) {
    auto& element = editor->emplaceChild<ScriptedRaw>(flagRaw);
    element.position({10, 10, 30, 30});
    user.draw();

    editor->setDirtyWhole();
    user.draw();
    EXPECT_EQ(user.pixel(10, 10), kRed);
    EXPECT_EQ(element.found.size(), 1U);

    element.setDirty(0, 0, 1, 1);
    user.draw();
    element.doNotClearBuffers();
    element.setDirtyWhole();
    user.draw();
    element.position({10, 10, 40, 30});
    user.draw();
    EXPECT_EQ(element.found, (std::vector{kCleared, kCleared, kRed, kCleared}));
}

TEST_F(BufferedElementTest, AMarkDuringTheDrawingIsNotLost) {
    auto& element = editor->emplaceChild<ScriptedRaw>(flagRaw);
    element.position({10, 10, 30, 30});
    element.whileDrawing = [&] {
        if (element.found.size() == 1) element.setDirtyWhole();
    };
    for (int i = 0; i < 3; ++i) user.draw();
    EXPECT_EQ(element.found.size(), 2U);
}

TEST_F(BufferedElementTest, EachMapIsBlendedByItsOwnOpacity) {
    struct Plate : UIBufferedElementPBR {
        using UIBufferedElementPBR::UIBufferedElementPBR;
        void onDrawBufferedPBR(ImageRef<RGBA8>, ImageRef<L16>, ImageRef<RGBA8>,
                               ImageRef<L8> diffuseOpacity, ImageRef<L8> depthOpacity,
                               ImageRef<L8> materialOpacity) override {
            diffuseOpacity(0, 0) = depthOpacity(1, 0) = materialOpacity(2, 0) = {255};
            depthOpacity(2, 0) = {51};
        }
    };
    auto diffuse = support::filledImage(3, 1, kRed);
    auto material = support::filledImage(3, 1, kRed);
    auto depth = support::filledImage(3, 1, L16{65000});
    auto& plate = editor->emplaceChild<Plate>(flagPBR);
    plate.position(depth.bounds());
    plate.renderPBR(diffuse.toRef(), depth.toRef(), material.toRef(), std::vector{depth.bounds()});

    const auto rowOf = [](auto& image) {
        return std::vector{image(0, 0), image(1, 0), image(2, 0)};
    };
    EXPECT_EQ(rowOf(diffuse), (std::vector<RGBA8>{{128, 128, 128, 0}, kRed, kRed}));
    EXPECT_EQ(rowOf(depth), (std::vector<L16>{{65000}, {15000}, {55000}}));
    EXPECT_EQ(rowOf(material), (std::vector<RGBA8>{kRed, kRed, {128, 255, 128, 255}}));
}

TEST(ImageBlend, MatchesThePlainBlendInsideTheRectanglesOnly) {
    auto picture = support::randomImage<RGBA8>(131, 200, 1);
    auto opacity = support::randomImage<L8>(131, 200, 2);
    picture.toRef().crop({0, 0, 50, 9}).fillAll({9, 9, 9, 0});
    opacity.toRef().crop({0, 0, 50, 9}).fillAll({0});
    const std::vector<Box> rects{{1, 1, 128, 190}, {129, 0, 131, 200}};

    for (const bool byAlpha : {true, false}) {
        auto layer = support::randomImage<RGBA8>(131, 200, 3);
        auto expected = support::copyOf(layer.toRef());
        for (const Box& rect : rects) {
            for (int y = rect.minY; y < rect.maxY; ++y) {
                for (int x = rect.minX; x < rect.maxX; ++x) {
                    const uint8_t weight = byAlpha ? picture(x, y).a : opacity(x, y).l;
                    expected(x, y) = blendColor(picture(x, y), expected(x, y), weight);
                }
            }
        }
        if (byAlpha) {
            blendByAlpha(picture.toRef(), layer.toRef(), rects);
        } else {
            blendByOpacity(picture.toRef(), opacity.toRef(), layer.toRef(), rects);
        }
        EXPECT_EQ(support::differences(layer.toRef(), expected.toRef()), "");
    }
}

}  // namespace
}  // namespace ravok
