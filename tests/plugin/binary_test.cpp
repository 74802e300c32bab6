// The built file, as other programs see it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

const std::string kQuotedPlugin = "'" RAVOK_PLUGIN_FILE "'";

std::string outputOf(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    for (int letter = 0; (letter = std::fgetc(pipe)) != EOF;) output += static_cast<char>(letter);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

TEST(Binary, ExportsOnlyItsEntry) {
    EXPECT_EQ(outputOf("nm --dynamic --defined-only --format=just-symbols " + kQuotedPlugin),
              "CLAPABI_1.0\nclap_entry@@CLAPABI_1.0\n");
}

TEST(Binary, RunsNothingOfItsOwnWhenLoadedOrUnloaded) {
    // The compiler's start-up file puts one pointer into each of the two tables.
    EXPECT_EQ(outputOf("readelf --dynamic " + kQuotedPlugin + " | awk '/_ARRAYSZ/ { print $3 }'"),
              "8\n8\n");
    const std::string imports = outputOf("nm --dynamic --undefined-only " + kQuotedPlugin);
    EXPECT_EQ(imports.find("atexit"), std::string::npos) << "a static object has a destructor";
}

/// The scanner of Debian's qtractor package, or nothing.
std::optional<std::filesystem::path> findOtherHost() {
    for (const auto& folder : std::filesystem::directory_iterator("/usr/lib")) {
        const std::filesystem::path scanner = folder.path() / "qtractor/qtractor_plugin_scan";
        if (std::filesystem::exists(scanner)) return scanner;
    }
    return std::nullopt;
}

TEST(Binary, IsAcceptedByAnotherHost) {
    const std::optional<std::filesystem::path> scanner = findOtherHost();
    if (!scanner) GTEST_SKIP() << "qtractor is not installed";
    const std::string listing = outputOf(
        "echo CLAP:" + kQuotedPlugin + " | QT_QPA_PLATFORM=offscreen '" + scanner->string() + "'");
    // Audio, MIDI and parameter counts, each as inputs:outputs.
    EXPECT_TRUE(listing.starts_with("CLAP|Ravok-Filter-Free|2:2|0:0|8:0|")) << listing;
}

TEST(Binary, PassesTheTrialThatEndsAnInstallation) {
    const std::string report = outputOf("'" RAVOK_HOST_FILE "' " + kQuotedPlugin);
    EXPECT_TRUE(report.starts_with("Ravok-Filter-Free 2.0.0 by Oskelin")) << report;
}

}  // namespace
