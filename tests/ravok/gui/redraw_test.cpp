// Redrawing only what is dirty must give the picture that a new editor draws from scratch.

#include <random>

#include "test_elements.h"

namespace ravok {
namespace {

constexpr int kPatchCount = 10;

/// Mixes in the pixel `kReach` to the right and below, as light would spread.
class SmearingCompositor final : public ICompositor {
public:
    static constexpr int kReach = 5;

    void resizeBuffers(int32_t, int32_t, int32_t, int32_t) override {}

    void compositeTile(ImageRef<RGBA8> output, std::span<const Box> areas,
                       const Mipmap<RGBA8>& diffuseMap, const Mipmap<RGBA8>&, const Mipmap<L16>&,
                       IProfiler*) override {
        const OwnedImage<RGBA8>& diffuse = diffuseMap.level(0);
        for (const Box& tile : areas) {
            EXPECT_LE(std::max(tile.width(), tile.height()), 64);
            for (int y = tile.minY; y < tile.maxY; ++y) {
                for (int x = tile.minX; x < tile.maxX; ++x) {
                    const RGBA8 distant = diffuse(std::min(x + kReach, output.w - 1),
                                                  std::min(y + kReach, output.h - 1));
                    output(x, y) = blendColor(distant, diffuse(x, y), 100);
                }
            }
        }
    }
};

struct Style {
    const char* name;
    uint32_t rootFlags;
    bool realLighting;
    int updateMargin;  ///< at least as far as the lighting reaches
    int steps;
};

/// Everything that decides the picture.
struct Scene {
    struct Item {
        Box box;
        RGBA8 color{};
        bool visible = true;
    };

    std::array<Item, kPatchCount> items;
    GUISize window{70, 50};
};

class SceneEditor : public BlankEditor {
public:
    explicit SceneEditor(const Style& style)
        : BlankEditor(SizeConstraints::discreteScales({70, 50}, {0.4F, 1, 1.3F}), style.rootFlags),
          realLighting_(style.realLighting) {
        setUpdateMargin(style.updateMargin);
        constexpr uint32_t kFlags[] = {flagRaw, flagPBR, flagRaw | flagPBR,
                                       flagPBR | flagDrawAlonePBR, flagRaw | flagDrawAloneRaw};
        for (int i = 0; i < kPatchCount; ++i) {
            UIElement& parent = i % 3 == 2 ? *static_cast<UIElement*>(patches_[i - 1]) : *this;
            patches_[i] = &parent.emplaceChild<Patch>(kFlags[i % 5], Box{}, RGBA8{});
            patches_[i]->zOrder(i % 4);
        }
        panel_ = &emplaceChild<BufferedPatch>(Box{10, 10, 40, 30}, RGBA8{});
    }

    void show(const Scene& scene) {
        for (int i = 0; i < kPatchCount; ++i) {
            const Scene::Item& item = scene.items[i];
            patches_[i]->position(item.box);
            patches_[i]->visible(item.visible);
            if (patches_[i]->color.load() == item.color) continue;
            patches_[i]->color = item.color;
            patches_[i]->setDirtyWhole();
            if (i == 0) panel_->repaint(item.color);
        }
    }

private:
    Owned<ICompositor> buildCompositor(const CompositorCreationContext& creation) override {
        if (realLighting_) return BlankEditor::buildCompositor(creation);
        return mallocNew<SmearingCompositor>();
    }

    bool realLighting_;
    std::array<Patch*, kPatchCount> patches_{};
    BufferedPatch* panel_;
};

class RedrawTest : public testing::TestWithParam<Style> {
protected:
    int between(int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); }
    uint8_t anyByte() { return static_cast<uint8_t>(random()); }
    Box anyBox() {
        return Box::rectangle(between(-20, 80), between(-20, 60), between(0, 50), between(0, 40));
    }

    void changeSomething() {
        Scene::Item& item = scene.items[between(0, kPatchCount - 1)];
        switch (between(0, 10)) {
            case 0: scene.window = {between(1, 110), between(1, 80)}; break;
            case 1: editor->setDirty(anyBox(), static_cast<UILayer>(between(0, 2))); break;
            case 2: user.listener().recomputeDirtyAreas(); break;
            case 3: user.listener().onDraw(user.format); break;
            case 4: item.visible = !item.visible; break;
            case 5:
            case 6:
            case 7: item.box = anyBox(); break;
            default: item.color = {anyByte(), anyByte(), anyByte(), anyByte()};
        }
        editor->show(scene);
        if (scene.window != editor->getGUISize()) user.resize(scene.window);
    }

    OwnedImage<RGBA8> drawnFromScratch() {
        const auto fresh = GUIGraphics::create<SceneEditor>(GetParam());
        fresh->show(scene);
        EditorDriver viewer(*fresh, *client);
        viewer.resize(scene.window);
        return viewer.screenshot();
    }

    std::mt19937 random{7};
    Scene scene;
    Owned<support::TestClient> client = support::TestClient::with();
    Owned<SceneEditor> editor = GUIGraphics::create<SceneEditor>(GetParam());
    EditorDriver user{*editor, *client};
};

TEST_P(RedrawTest, EqualsADrawFromScratchAfterRandomChanges) {
    for (int step = 0; step < GetParam().steps; ++step) {
        for (int changes = between(1, 4); changes > 0; --changes) changeSomething();
        user.draw();
        ASSERT_EQ(support::differences(user.picture(), drawnFromScratch().toRef()), "")
            << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(, RedrawTest,
                         testing::Values(Style{"FlatGround", flagRaw, false, 0, 80},
                                         Style{"LitGround", flagPBR, false, 5, 80},
                                         Style{"NoGround", 0, false, 5, 80},
                                         Style{"RealLighting", flagPBR, true, 100, 25}),
                         [](const auto& style) { return style.param.name; });

}  // namespace
}  // namespace ravok
