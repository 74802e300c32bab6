#include <functional>

#include "test_elements.h"

namespace ravok {
namespace {

/// Lets a test act as the host while a resize is proposed.
class CallingClient final : public IClient {
public:
    bool requestResize(int width, int height) override {
        requests.push_back({width, height});
        duringRequest();
        return false;
    }
    bool notifyResized() override { return false; }
    DAW getDAW() override { return DAW::unknown; }
    PluginFormat getPluginFormat() override { return PluginFormat::clap; }

    std::vector<GUISize> requests;
    std::function<void()> duringRequest = [] {};
};

class GraphicsTest : public testing::Test {
protected:
    /// Black, with the editor's ground in `shown`.
    std::string differencesFromGroundIn(const Box& shown, EditorDriver& user) {
        const GUISize window = editor->getGUISize();
        auto expected = support::filledImage(window.width, window.height, kBlack);
        expected.toRef().crop(shown).fillAll(editor->ground);
        return support::differences(user.picture(), expected.toRef());
    }

    CallingClient client;
    Owned<BlankEditor> editor =
        GUIGraphics::create<BlankEditor>(SizeConstraints::discreteScales({40, 20}, {1, 2}));
    UIContext& context = editor->context();
};

TEST_F(GraphicsTest, CentresTheLargestGuiThatFitsAndCutsOneThatDoesNot) {
    const struct {
        GUISize window, gui;
        Box shown;
    } cases[] = {
        {{80, 40}, {80, 40}, {0, 0, 80, 40}},   {{90, 43}, {80, 40}, {5, 1, 85, 41}},
        {{30, 10}, {40, 20}, {0, 0, 30, 10}},   {{30, 30}, {40, 20}, {0, 5, 30, 25}},
        {{79, 40}, {40, 20}, {19, 10, 59, 30}},
    };
    EditorDriver user(*editor, client);
    for (const auto& c : cases) {
        user.resize(c.window);
        EXPECT_EQ(user.draw(), boundsOf(c.window));
        EXPECT_EQ(editor->getGUISize(), c.window);
        EXPECT_EQ(editor->getDesiredGUISize(), c.window);
        EXPECT_EQ(context.getUISizeInPixelsUser(), c.gui);
        EXPECT_EQ(editor->position(), boundsOf(c.gui));
        EXPECT_EQ(differencesFromGroundIn(c.shown, user), "");

        user.resize(c.window);
        EXPECT_TRUE(user.draw().empty());
        EXPECT_EQ(differencesFromGroundIn(c.shown, user), "");
    }
}

TEST_F(GraphicsTest, AResizeRequestAsksTheHostAndThenTheWindowAnyway) {
    EditorDriver user(*editor, client);
    EXPECT_TRUE(context.requestUIResize({40, 20}));
    EXPECT_TRUE(client.requests.empty());

    client.duringRequest = [&] {
        EXPECT_EQ(editor->getDesiredGUISize(), (GUISize{80, 40}));
        EXPECT_EQ(editor->getGUISize(), (GUISize{40, 20}));
    };
    EXPECT_TRUE(context.requestUIResize({80, 40}));
    EXPECT_EQ(client.requests, (std::vector<GUISize>{{80, 40}}));
    EXPECT_EQ(editor->getDesiredGUISize(), (GUISize{40, 20}));
    user.draw();
    EXPECT_EQ(editor->getGUISize(), (GUISize{80, 40}));
}

TEST_F(GraphicsTest, OnlyAWillingWindowTakesTheHostsSize) {
    EXPECT_TRUE(editor->nativeWindowResize({40, 20}));
    EXPECT_FALSE(editor->nativeWindowResize({80, 40}));
    {
        EditorDriver user(*editor, client);
        EXPECT_TRUE(editor->nativeWindowResize({81, 40}));
        user.draw();
        user.windowAcceptsResize = false;
        EXPECT_FALSE(editor->nativeWindowResize({40, 20}));
    }
    EXPECT_FALSE(context.requestUIResize({40, 20}));
    EXPECT_TRUE(client.requests.empty());
    EXPECT_EQ(editor->getGUISize(), (GUISize{81, 40}));
}

TEST_F(GraphicsTest, TheHostsLastSizeWinsOverOneTheWindowHasYetToReport) {
    EditorDriver user(*editor, client);
    EXPECT_TRUE(editor->nativeWindowResize({80, 40}));
    EXPECT_TRUE(editor->nativeWindowResize({40, 20}));
    user.draw();
    EXPECT_EQ(editor->getGUISize(), (GUISize{40, 20}));
}

TEST_F(GraphicsTest, ReopensAtTheLastSizeAndDrawsEverything) {
    EditorDriver(*editor, client).resize({90, 40});
    EditorDriver(*editor, client).draw();

    editor->ground = kGreen;
    EditorDriver user(*editor, client);
    user.draw();
    EXPECT_EQ(differencesFromGroundIn({5, 0, 85, 40}, user), "");
}

TEST_F(GraphicsTest, AnotherSystemsBackendOpensNothing) {
    EXPECT_EQ(editor->openUI(nullptr, nullptr, client, GraphicsBackend::win32), nullptr);
    EXPECT_FALSE(context.requestUIResize({80, 40}));
}

TEST_F(GraphicsTest, ClosesItsWindowBeforeAnyMemberDies) {
    struct Mortal {
        ~Mortal() { log.push_back(name); }
        Lines& log;
        const char* name;
    };
    struct Editor : BlankEditor {
        explicit Editor(Lines& log) : BlankEditor(GUISize{9, 9}), member{log, "member"} {}
        Mortal member;
    };
    struct Window : IWindow {
        Window(Lines& log, const char* name) : mortal{log, name} {}
        void waitEventAndDispatch() override {}
        bool terminated() const override { return false; }
        uint32_t getTimeMs() const override { return 0; }
        void* systemHandle() const override { return nullptr; }
        bool requestResize(int, int, bool) override { return true; }
        Mortal mortal;
    };

    Lines log;
    Owned<Editor> mortal = GUIGraphics::create<Editor>(log);
    for (const char* name : {"first window", "second window"}) {
        mortal->openWindow(client, [&](IWindowListener&, GUISize) -> Owned<IWindow> {
            log.push_back("open");
            return mallocNew<Window>(log, name);
        });
    }
    Owned<IGraphics>(std::move(mortal)).reset();
    EXPECT_EQ(log, (Lines{"open", "first window", "open", "second window", "member"}));
}

}  // namespace
}  // namespace ravok
