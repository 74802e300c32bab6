#include <gtest/gtest.h>

#include <thread>

#include "host/gui.h"
#include "hosted_client.h"
#include "ravok/core/platform.h"

namespace ravok {
namespace {

using Windows = std::vector<support::FakeEditor::Opening>;

constexpr bool kIsMac = kPlatform == Platform::macOS;
constexpr uintptr_t kParent = 0x1234;
const Windows kOneWindow = {
    {reinterpret_cast<void*>(kParent), kIsMac ? GraphicsBackend::cocoa : GraphicsBackend::x11}};

class Editor : public testing::Test, public HostedClient {
protected:
    host::Gui gui{instance};
};

TEST_F(Editor, IsEmbeddedThroughThePlatformsWindowSystemOnly) {
    const auto& table = instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    const std::tuple<const char*, bool, bool> cases[] = {
        {"x11", false, !kIsMac}, {"cocoa", false, kIsMac}, {"win32", false, false},
        {"x11", true, false},    {"cocoa", true, false},   {nullptr, false, false},
    };
    for (const auto& [api, isFloating, expected] : cases) {
        EXPECT_EQ(table.is_api_supported(instance.plugin(), api, isFloating), expected);
        EXPECT_EQ(table.create(instance.plugin(), api, isFloating), expected);
    }
}

TEST_F(Editor, IsMadeWhenFirstNeededAndOutlivesItsWindows) {
    int made = 0;
    client.onCreateGraphics = [&] { ++made; };
    EXPECT_TRUE(gui.setParent(kParent));
    EXPECT_TRUE(gui.hide());
    EXPECT_EQ(made, 0);
    EXPECT_EQ(gui.size(), (host::Size{400, 300}));

    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(gui.show());
        EXPECT_TRUE(gui.show());
        EXPECT_EQ(client.editor().openWindows, kOneWindow);
        EXPECT_TRUE(gui.hide());
        EXPECT_EQ(client.editor().openWindows, Windows{});
    }
    EXPECT_EQ(made, 1);
}

TEST_F(Editor, SaysWhenNoWindowOpenedAndTriesAgain) {
    client.editor().hasDisplay = false;
    EXPECT_FALSE(gui.show());
    client.editor().hasDisplay = true;
    EXPECT_TRUE(gui.show());
}

TEST_F(Editor, AnswersQuestionsOfSize) {
    const clap_gui_resize_hints_t hints = gui.resizeHints();
    EXPECT_EQ(std::tuple(gui.canResize(), hints.can_resize_horizontally,
                         hints.can_resize_vertically, hints.preserve_aspect_ratio,
                         hints.aspect_ratio_width, hints.aspect_ratio_height),
              std::tuple(true, true, false, true, 4U, 3U));
    EXPECT_EQ(gui.adjustSize({650, 499}), (host::Size{600, 400}));
    EXPECT_EQ(gui.adjustSize({1U << 31, 400}), std::nullopt);

    EXPECT_FALSE(gui.setSize({600, 400}));
    gui.show();
    EXPECT_TRUE(gui.setSize({600, 400}));
    EXPECT_FALSE(gui.setSize({600, 1U << 31}));
    EXPECT_TRUE(gui.setScale(2));
    EXPECT_EQ(gui.size(), (host::Size{600, 400}));

    client.editor().size.height = -1;
    EXPECT_THROW(gui.size(), std::runtime_error);
}

TEST_F(Editor, AsksTheHostForASensibleSize) {
    services.takeLog();
    services.onResizeRequest = [](host::Size size) { return size.width < 1000; };
    EXPECT_TRUE(client.requestResize(800, 600));
    EXPECT_FALSE(client.requestResize(1000, 0));
    EXPECT_FALSE(client.requestResize(800, -1));
    EXPECT_EQ(services.takeLog(), (Log{"request_resize 800 600", "request_resize 1000 0"}));
    EXPECT_FALSE(HostedClient({}, {.extensions = {}}).client.requestResize(800, 600));
}

TEST_F(Editor, ClosesWhileTheHostAnswersItsResizeRequest) {
    gui.show();
    services.onResizeRequest = [&](host::Size size) { return gui.setSize(*gui.adjustSize(size)); };
    // Closing a window joins its event thread, which here is just then asking for a size.
    client.editor().onClose = [&] { std::thread([&] { client.requestResize(850, 650); }).join(); };
    gui.hide();
    EXPECT_EQ(gui.size(), (host::Size{800, 600}));
}

TEST(EditorWindow, ClosesBeforeAnyOfTheInstanceDies) {
    std::string stateAtClose;
    {
        HostedClient hosted;
        hosted.client.extraState = "alive";
        hosted.client.editor().onClose = [&] { stateAtClose = hosted.client.extraState; };
        hosted.instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI).show(hosted.instance.plugin());
    }
    EXPECT_EQ(stateAtClose, "alive");
}

TEST(EditorWindow, OpensWithItsParentInBitwigOnLinux) {
    HostedClient hosted({}, {.name = "BitWig Studio"});
    const support::FakeEditor& editor = hosted.client.editor();
    {
        host::Gui gui(hosted.instance);
        EXPECT_TRUE(gui.setParent(kParent));
        EXPECT_EQ(editor.openWindows, kIsMac ? Windows{} : kOneWindow);
        EXPECT_TRUE(gui.show());
        EXPECT_EQ(editor.openWindows, kOneWindow);
        gui.hide();
        EXPECT_TRUE(gui.show());
        EXPECT_EQ(editor.openWindows, kOneWindow);
    }
    EXPECT_EQ(editor.openWindows, Windows{});

    hosted.client.editor().hasDisplay = false;
    EXPECT_EQ(host::Gui(hosted.instance).setParent(kParent), kIsMac);
}

TEST(HostName, CountsUpToItsHundredAndTwentySeventhCharacter) {
    EXPECT_EQ(HostedClient({}, {.name = std::string(121, '_') + "REAPER_"}).client.getDAW(),
              DAW::reaper);
    EXPECT_EQ(HostedClient({}, {.name = std::string(122, '_') + "REAPER"}).client.getDAW(),
              DAW::unknown);
}

}  // namespace
}  // namespace ravok
