#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/allocation_counter.h"
#include "support/scripted_client.h"
#include "support/test_client.h"

namespace ravok {
namespace {

using support::Script;
using support::ScriptedClient;
using SubBlocks = std::vector<ScriptedClient::SubBlock>;
using Messages = std::vector<MidiMessage>;

/// Runs one mono block of rising numbers, which must come out unharmed.
void process(Client& client, int frames, bool doNotSplit = false) {
    std::vector<float> input(frames);
    std::vector<float> output(frames);
    std::iota(input.begin(), input.end(), 1.0F);
    client.processAudioFromHost(std::array{input.data()}, std::array{output.data()}, frames,
                                {.timeInSamples = 7}, doNotSplit);
    EXPECT_EQ(output, input);
}

TEST(Client, CutsBlocksToItsMaximum) {
    const struct {
        int maxFrames;
        bool doNotSplit;
        SubBlocks expected;
    } cases[] = {
        {512, false, {{512, 7}, {488, 519}}},
        {500, false, {{500, 7}, {500, 507}}},
        {512, true, {{1000, 7}}},
        {0, false, {{1000, 7}}},
    };
    for (const auto& c : cases) {
        const auto client = Client::create<ScriptedClient>(Script{.maxFrames = c.maxFrames});
        process(*client, 1000, c.doNotSplit);
        EXPECT_EQ(client->subBlocks, c.expected);
    }
}

TEST(Client, ResetsWithTheSmallerMaximum) {
    for (const auto& [own, hosts, expected] :
         {std::array{512, 256, 256}, {512, 4096, 512}, {0, 4096, 4096}}) {
        const auto client = Client::create<ScriptedClient>(Script{.maxFrames = own});
        client->resetFromHost(48000, hosts, 2, 2);
        EXPECT_EQ(client->resets.at(0).maxFrames, expected);
    }
}

TEST(Client, PassesResizeRequestsOnOnceItHasAHost) {
    support::RecordingHost host;
    const auto client = Client::create<ScriptedClient>();
    EXPECT_FALSE(client->requestResize(1, 2));
    EXPECT_FALSE(client->notifyResized());
    client->setHostCommand(host);
    EXPECT_TRUE(client->requestResize(3, 4));
    EXPECT_EQ(host.takeResizeRequests(), (std::vector<GUISize>{{3, 4}}));
}

TEST(Client, FeedsItsEditorOnlyWhileItIsFree) {
    const auto client = Client::create<ScriptedClient>();
    int feeds = 0;
    const auto count = [&](IGraphics&) { ++feeds; };
    client->tryFeedGraphics(count);
    EXPECT_EQ(feeds, 0);

    const IGraphics* editor = &client->ensureGraphics();
    client->tryFeedGraphics([&](IGraphics& fed) {
        EXPECT_EQ(&fed, editor);
        client->tryFeedGraphics(count);
    });
    EXPECT_EQ(feeds, 0);
    client->tryFeedGraphics(count);
    EXPECT_EQ(feeds, 1);
}

TEST(Client, DestroysItsEditorAfterAFeedAndBeforeItsParameters) {
    auto client = Client::create<ScriptedClient>();
    std::atomic<bool> feeding = false;
    bool fed = false;
    const Parameter& gain = client->param(ScriptedClient::kGain);
    client->editor().onDestroy = [&] {
        EXPECT_TRUE(fed);
        EXPECT_EQ(gain.name(), "Gain");
    };
    std::thread audio([&, &plugin = *client] {
        plugin.tryFeedGraphics([&](IGraphics&) {
            feeding = true;
            for (int i = 0; i < 20; ++i) std::this_thread::yield();
            fed = true;
        });
    });
    while (!feeding) std::this_thread::yield();
    client.reset();
    audio.join();
}

class ClientMidi : public testing::Test {
protected:
    Messages nextBlock(int frames) {
        client->clearAccumulatedOutputMidiMessages();
        process(*client, frames);
        const auto sent = client->accumulatedOutputMidiMessages();
        return {sent.begin(), sent.end()};
    }

    Owned<ScriptedClient> client =
        Client::create<ScriptedClient>(Script{.info = {.sendsMIDI = true}, .maxFrames = 100});
};

TEST_F(ClientMidi, LeavesByFrameThenByArrival) {
    client->sendMIDIMessagesFromUI(
        Messages{{260, {1}}, {150, {2}}, {5, {3}}, {150, {4}}, {150, {5}}, {250, {6}}});
    EXPECT_EQ(nextBlock(250), (Messages{{5, {3}}, {150, {2}}, {150, {4}}, {150, {5}}}));
    EXPECT_EQ(nextBlock(250), (Messages{{0, {6}}, {10, {1}}}));
    EXPECT_EQ(nextBlock(250), Messages{});
}

TEST_F(ClientMidi, FromALaterSubBlockKeepsItsPlaceInTheHostsBlock) {
    client->onProcess = [&] { client->sendMIDIMessage({3, {0x90}}); };
    EXPECT_EQ(nextBlock(200), (Messages{{3, {0x90}}, {103, {0x90}}}));
}

TEST_F(ClientMidi, IsDroppedByAReset) {
    client->sendMIDIMessage({10, {0x90}});
    client->resetFromHost(48000, 100, 1, 1);
    EXPECT_EQ(nextBlock(100), Messages{});
}

TEST_F(ClientMidi, ThatNobodyReadsNeverAllocates) {
    const support::AllocationCounter allocations;
    for (int i = 0; i < 5000; ++i) client->Client::enqueueMIDIFromHost({i, {0x90}});
    EXPECT_EQ(allocations.onThisThread(), 0U);
}

// The known words in the order in which they are tried, with the numbers that the values stand for.
TEST(IdentifyDAW, KnowsEachWordOfItsTableAndPrefersTheEarlierOne) {
    const std::pair<std::string_view, int32_t> table[] = {
        {"reaper", 1},      {"cubase", 3},          {"nuendo", 4},
        {"cakewalk", 5},    {"samplitude", 8},      {"fruity", 7},
        {"live", 9},        {"melodyne", 12},       {"vstmanlib", 13},
        {"aulab", 14},      {"garageband", 22},     {"forte", 15},
        {"chainer", 16},    {"audition", 17},       {"orion", 18},
        {"sawstudio", 20},  {"logic", 21},          {"digital", 23},
        {"audiomulch", 25}, {"presonus", 26},       {"vst3plugintesthost", 28},
        {"vsthost", 27},    {"protools", 2},        {"ardour", 29},
        {"standalone", 24}, {"clap-validator", 30}, {"clap-info", 31},
        {"bitwig", 33},
    };
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto [word, value] = table[i];
        EXPECT_EQ(static_cast<int32_t>(identifyDAW(word)), value) << word;
        for (size_t later = i + 1; later < std::size(table); ++later) {
            const std::string name = std::string(table[later].first) + " & " + std::string(word);
            EXPECT_EQ(static_cast<int32_t>(identifyDAW(name)), value) << name;
        }
    }
}

TEST(IdentifyDAW, TakesTheFirstKnownWordAnywhereInTheName) {
    EXPECT_EQ(identifyDAW("bitwig studio 5"), DAW::bitwig);
    EXPECT_EQ(identifyDAW("delivery for bitwig"), DAW::live);
    EXPECT_EQ(identifyDAW("vsthost vst3plugintesthost"), DAW::vst3PluginTestHost);
    EXPECT_EQ(identifyDAW("clap-validator"), DAW::clapValidator);
    EXPECT_EQ(identifyDAW(""), DAW::unknown);
}

}  // namespace
}  // namespace ravok
