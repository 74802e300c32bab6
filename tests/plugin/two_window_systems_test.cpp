// The filter's editor on both window systems at once: in an X11 window on an X server of the
// test's own, and in a Cocoa view on the stand-in for the Mac's frameworks.

#include <gtest/gtest.h>

#include "editor_instance.h"
#include "plugin/gui/layout.h"
#include "support/images.h"
#include "support/wait.h"
#include "support/x_server.h"

namespace plugin {
namespace {

TEST(TwoWindowSystems, ShowTheEditorAlikeApartFromByteOrder) {
    support::XServer server;
    support::XHost user;
    const support::XWindow parent = user.createWindow({0, 0, layout::kWidth, layout::kHeight});
    EditorInstance onX11;
    const auto window = static_cast<support::XWindow>(
        onX11.editor().openUI(parent, nullptr, *onX11.client, ravok::GraphicsBackend::x11));
    ASSERT_NE(window, nullptr);

    support::CocoaHost mac;
    EditorInstance onCocoa;
    onCocoa.openIn(mac);
    mac.turnRunLoop();
    const ravok::OwnedImage<ravok::RGBA8> shownByCocoa = mac.screenshot();

    std::string differences;
    EXPECT_TRUE(support::waitUntil([&] {
        differences = support::differences(user.screenshot(window).toRef(), shownByCocoa.toRef());
        return differences.empty();
    })) << differences;
}

}  // namespace
}  // namespace plugin
