#include <gtest/gtest.h>

#include <csignal>

#include "ravok/macos/carbon/audio_unit.h"
#include "ravok/macos/carbon/core_foundation.h"
#include "ravok/macos/cocoa/appkit.h"
#include "ravok/macos/cocoa/cocoa_loader.h"
#include "support/macos/darwin.h"
#include "support/macos/toolkit.h"

namespace ravok::macos {
namespace {

std::string frameworkPath(const std::string& name) {
    return "/System/Library/Frameworks/" + name + ".framework/" + name;
}

template <class Loader>
void expectOpensOnce(const std::string& framework) {
    support::darwin().openedFrameworks.clear();
    Loader loader;
    loader.load();
    loader.load();
    EXPECT_EQ(support::darwin().openedFrameworks, std::vector{frameworkPath(framework)});
}

TEST(Loaders, EachOpensItsFrameworkOnceAndFindsEveryName) {
    expectOpensOnce<CocoaLoader>("Cocoa");
    expectOpensOnce<CoreGraphicsLoader>("CoreGraphics");
    expectOpensOnce<CoreServicesLoader>("CoreServices");
    expectOpensOnce<CoreFoundationLoader>("CoreFoundation");
    expectOpensOnce<AudioUnitLoader>("AudioUnit");
    expectOpensOnce<AudioToolboxLoader>("AudioToolbox");
}

TEST(Loaders, AMissingFrameworkOrNameStopsTheProcess) {
    for (const char* library : {"/no/such/library", "libm.so.6"}) {
        const auto load = [library] {
            support::darwin().frameworkStandIn = library;
            AudioUnitLoader().load();
        };
        EXPECT_EXIT(load(), testing::KilledBySignal(SIGABRT), "") << library;
    }
}

TEST(Loaders, CocoasStringsOutlastTheAutoreleasePool) {
    acquireCocoaFunctions();
    support::mac::drainAutoreleasePool();
    EXPECT_EQ(NSString::length(NSRunLoopCommonModes), 21U);
    EXPECT_EQ(NSString::characterAtIndex(kCAContentsFormatRGBA8Uint, 4), u'8');
}

TEST(Loaders, ContainerCallbacksRetainAndRelease) {
    CoreFoundationLoader().load();
    const support::mac::Object* value = support::mac::makeString(u"value");
    for (const CFValueCallBacks& callbacks : std::initializer_list<CFValueCallBacks>{
             kCFTypeArrayCallBacks, kCFTypeDictionaryKeyCallBacks,
             kCFTypeDictionaryValueCallBacks}) {
        EXPECT_EQ(callbacks.retain(nullptr, value), value);
        EXPECT_EQ(value->retainCount, 2);
        callbacks.release(nullptr, value);
        EXPECT_EQ(value->retainCount, 1);
        EXPECT_EQ(callbacks.equal, CFEqual);
    }
    EXPECT_EQ(kCFTypeDictionaryKeyCallBacks.hash, CFHash);
}

// Every Cocoa test leans on these two checks.
TEST(StandIn, RefusesUnknownSelectorsAndReleasedObjects) {
    acquireCocoaFunctions();
    id string = NSString::stringWithCharacters(u"text", 4);
    EXPECT_DEATH(NSTimer::invalidate(string), "unknown selector: invalidate sent to NSString");
    support::mac::drainAutoreleasePool();
    EXPECT_DEATH(NSString::length(string), "released object: length sent to NSString");
}

}  // namespace
}  // namespace ravok::macos
