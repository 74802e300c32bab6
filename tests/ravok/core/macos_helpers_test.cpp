#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "ravok/core/macos_version.h"
#include "ravok/core/platform.h"
#include "ravok/core/thread.h"
#include "ravok/core/uuid.h"
#include "support/macos/darwin.h"

namespace ravok {
namespace {

TEST(MacOSVersion, FollowsTheKernelRelease) {
    const std::pair<std::optional<std::string>, MacOSVersion> cases[] = {
        {"0.1.0", {10, 7}},      {"11.4.2", {10, 7}},  {"12.0.0", {10, 8}}, {"16.7.0", {10, 12}},
        {"19.6.0", {10, 15}},    {"20.6.0", {11, 0}},  {"21.1.0", {12, 0}}, {"22.1.0", {100, 0}},
        {"24.0.0", {100, 0}},    {"-1.0.0", {100, 0}}, {"20.6", {100, 0}},  {"Darwin", {100, 0}},
        {std::nullopt, {100, 0}}};
    for (const auto& [release, version] : cases) {
        support::darwin().kernelRelease = release;
        EXPECT_EQ(getMacOSVersion(), version) << release.value_or("no answer");
    }
}

TEST(ProcessorCount, IsThePhysicalCoresOnMacOSAlone) {
    const bool isMacOS = kPlatform == Platform::macOS;
    const auto online = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
    support::darwin().coreCount = 37;
    EXPECT_EQ(processorCount(), isMacOS ? 37 : online);
    support::darwin().coreCount.reset();
    EXPECT_EQ(processorCount(), isMacOS ? 1 : online);
}

TEST(UUID, MatchesAWorkedExample) {
    UUIDGenerator generator(0xDEADBEEF);
    EXPECT_EQ(generator.next(), (UUID{0xFA, 0x39, 0x32, 0x91, 0xFC, 0x12, 0x43, 0x5F, 0xAA, 0x8C,
                                      0x19, 0x7B, 0x20, 0xE9, 0x04, 0x3E}));
    EXPECT_EQ(generator.next(), (UUID{0xB0, 0xB8, 0x78, 0xFF, 0x87, 0x4C, 0x4D, 0x8E, 0x99, 0x3F,
                                      0x11, 0xF8, 0xA4, 0x70, 0xA8, 0xE7}));
}

TEST(UUID, TextsAreWellFormedAndDiffer) {
    const std::regex form(
        "View_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> texts;
    for (int i = 0; i < 50; ++i) {
        std::string buffer(5 + 37, '?');
        generateNullTerminatedRandomUUID(buffer, "View_");
        EXPECT_EQ(buffer.back(), 0);
        EXPECT_TRUE(std::regex_match(buffer.c_str(), form)) << buffer;
        texts.insert(buffer);
    }
    EXPECT_EQ(texts.size(), 50U);
}

}  // namespace
}  // namespace ravok
