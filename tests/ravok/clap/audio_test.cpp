#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "hosted_client.h"
#include "ravok/cpu/fp_control.h"

namespace ravok {
namespace {

using SubBlocks = std::vector<ScriptedClient::SubBlock>;
using Resets = std::vector<ScriptedClient::Reset>;
using Requests = std::vector<clap_audio_port_configuration_request_t>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Processing : public testing::Test, public HostedClient {};

TEST_F(Processing, RunsInSubBlocksOnCopiesOfTheHostsBuffers) {
    ASSERT_TRUE(instance.activate(48000, 1000));
    const host::Audio input = host::noise(1001, 1);
    EXPECT_EQ(instance.render(input), (host::Audio{input[1], input[0]}));
    EXPECT_EQ(client.subBlocks, (SubBlocks{{512, 0}, {488, 512}, {1, 1000}}));
}

// A host may announce blocks of up to 2^31 - 1 frames; the adapter holds and hands on only a piece
// of such a block at a time. The pieces must join up: in the audio, in the transport's time and in
// the offsets of the MIDI that the client sends, which start again at 0 with each host block.
TEST(LongBlocks, ReachAClientInPiecesThatKeepTheirPlaceInTheBlock) {
    constexpr int kFrames = 40000;  // of each host block
    constexpr int kOffset = 3;
    Script script = midiScript();
    script.maxFrames = 0;  // takes any length
    HostedClient hosted(script);
    hosted.client.onProcess = [&] { hosted.client.sendMIDIMessage({kOffset, {0x90, 60, 1}}); };
    ASSERT_TRUE(hosted.instance.activate(48000, kFrames));
    ASSERT_EQ(hosted.client.resets.size(), 1U);
    const int piece = hosted.client.resets.back().maxFrames;
    EXPECT_GT(piece, 0);
    EXPECT_LT(piece, kFrames);

    const host::Audio input = host::noise(2 * kFrames, 1);  // two host blocks
    EXPECT_EQ(hosted.instance.render(input), (host::Audio{input[1], input[0]}));

    std::vector<uint32_t> expectedTimes;
    int64_t start = 0;
    for (const ScriptedClient::SubBlock& block : hosted.client.subBlocks) {
        EXPECT_EQ(block.timeInSamples, start);
        EXPECT_LE(block.frames, piece);
        expectedTimes.push_back(static_cast<uint32_t>(start % kFrames + kOffset));
        start += block.frames;
    }
    EXPECT_EQ(start, 2 * kFrames);
    EXPECT_GT(hosted.client.subBlocks.size(), 2U);

    std::vector<uint32_t> times;
    for (const host::Event& event : hosted.instance.takeEvents()) {
        if (event.header.type == CLAP_EVENT_MIDI) times.push_back(event.header.time);
    }
    EXPECT_EQ(times, expectedTimes);

    // A client that takes any length hears a block without frames too, as one call.
    host::Audio empty = host::silence(0);
    hosted.instance.processBlock(empty);
    EXPECT_EQ(hosted.client.subBlocks.back(), (ScriptedClient::SubBlock{0, 2 * kFrames}));
}

// Whatever the client's longest sub-block, whether it divides the piece or is longer than a piece,
// it sees the same sub-blocks as if the host block had come whole.
TEST(LongBlocks, AreCutWhereTheClientCutsThemAnyway) {
    constexpr int kFrames = 40000;
    for (const int subBlock : {512, 1000, 20000}) {
        SCOPED_TRACE(subBlock);
        HostedClient hosted({.maxFrames = subBlock});
        ASSERT_TRUE(hosted.instance.activate(48000, 1U << 20));
        hosted.instance.render(host::silence(kFrames));
        SubBlocks expected;
        for (int first = 0; first < kFrames; first += subBlock) {
            expected.push_back({std::min(subBlock, kFrames - first), first});
        }
        EXPECT_EQ(hosted.client.subBlocks, expected);
        EXPECT_EQ(hosted.client.resets, Resets(1, {48000, subBlock, {2, 2}}));
    }
}

TEST_F(Processing, ResetRepeatsTheLastGoodActivation) {
    instance.reset();
    ASSERT_TRUE(instance.activate(44100, 4096));
    EXPECT_FALSE(instance.activate(48000, 1U << 31));
    for (const double rate : {0.0, -48000.0, double{kInfinity}, std::nan("")}) {
        EXPECT_FALSE(instance.activate(rate, 64)) << rate;
    }
    instance.reset();
    EXPECT_EQ(client.resets, Resets(2, {44100, 512, {2, 2}}));
}

TEST_F(Processing, RefusesABlockBeforeActivation) {
    host::Audio audio = host::silence(1);
    EXPECT_EQ(instance.processBlock(audio), CLAP_PROCESS_ERROR);
}

TEST_F(Processing, RefusesAMalformedBlockButKeepsItsEvents) {
    const std::function<void(clap_process_t&)> faults[] = {
        [](clap_process_t& block) { block.frames_count = 65; },
        [](clap_process_t& block) { block.frames_count = 1U << 31; },
        [](clap_process_t& block) { block.audio_inputs_count = 0; },
        [](clap_process_t& block) { block.audio_outputs_count = 2; },
        [](clap_process_t& block) { block.audio_inputs = nullptr; },
        [](clap_process_t& block) { block.audio_outputs->channel_count = 1; },
        [](clap_process_t& block) { block.audio_outputs->data32 = nullptr; },
        [](clap_process_t& block) { block.audio_inputs->data32[1] = nullptr; },
    };
    ASSERT_TRUE(instance.activate(48000, 64));
    host::Audio audio = host::silence(64);
    double frequency = 100;
    for (const auto& fault : faults) {
        instance.send(host::valueEvent(kFrequency, frequency += 25));
        EXPECT_EQ(instance.processBlock(audio, fault), CLAP_PROCESS_ERROR) << frequency;
        EXPECT_EQ(instance.value(kFrequency), frequency);
    }
    EXPECT_EQ(client.subBlocks, SubBlocks{});
}

TEST_F(Processing, TakesABlockWithoutFramesOrEventListsOrSamples) {
    ASSERT_TRUE(instance.activate());
    host::Audio audio = host::silence(1);
    const std::function<void(clap_process_t&)> strips[] = {
        [](clap_process_t& block) {
            block.in_events = nullptr;
            block.out_events = nullptr;
        },
        [](clap_process_t& block) { block.audio_outputs->data32 = nullptr; },
        [](clap_process_t& block) { block.audio_inputs->data32[1] = nullptr; },
    };
    for (const auto& strip : strips) {
        EXPECT_EQ(instance.processBlock(audio,
                                        [&](clap_process_t& block) {
                                            block.frames_count = 0;
                                            strip(block);
                                        }),
                  CLAP_PROCESS_CONTINUE);
    }
}

TEST_F(Processing, HasItsOwnFloatingPointModeAndRestoresTheHosts) {
    ASSERT_TRUE(instance.activate());
    uint32_t inside = 0;
    client.onProcess = [&] { inside = getControlStatus(); };
    host::Audio audio = host::silence(1);

    std::fesetround(FE_UPWARD);
    instance.processBlock(audio);
    const uint32_t after = getControlStatus();
    std::fesetround(FE_TONEAREST);

    constexpr uint32_t kFields = mxcsr::kFlushToZero | mxcsr::kRoundingMode;
    EXPECT_EQ(inside & kFields, mxcsr::kFlushToZero);
    EXPECT_EQ(after & kFields, mxcsr::kRoundUp);
}

TEST(LatencyAndTail, AreToldAtTheActivationThatChangesThemAndTheTailInItsFirstBlock) {
    HostedClient hosted({.latency = 64, .tailSeconds = 0.8F});
    hosted.services.takeLog();
    const struct {
        double sampleRate;
        Log log;
        int tailNotices;
    } rounds[] = {{48000, {"latency changed"}, 1}, {48000, {}, 0}, {44100, {}, 1}};
    for (const auto& round : rounds) {
        const int told = hosted.services.tailChanges;
        ASSERT_TRUE(hosted.instance.activate(round.sampleRate));
        EXPECT_EQ(hosted.services.takeLog(), round.log) << round.sampleRate;
        EXPECT_EQ(hosted.services.tailChanges, told);
        hosted.instance.render(host::silence(2000));
        EXPECT_EQ(hosted.services.tailChanges, told + round.tailNotices) << round.sampleRate;
    }
}

// Such a workstation once restarted the plug-in until its stack ran out.
TEST(LatencyAndTail, AHostThatRestartsThePlugInOnTheNoticeHearsItOnce) {
    HostedClient hosted({.latency = 64});
    const clap_plugin_t* plugin = hosted.instance.plugin();
    int restarts = 0;
    hosted.services.onLatencyChange = [&] {
        ++restarts;
        plugin->deactivate(plugin);
        EXPECT_TRUE(plugin->activate(plugin, 48000, 1, 512));
    };
    ASSERT_TRUE(hosted.instance.activate(48000));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(hosted.instance.latency(), 64U);
}

TEST(LatencyAndTail, AreInFramesOfTheLastActivation) {
    const std::pair<float, uint32_t> tails[] = {
        {0.8F, 35280}, {0.00004F, 2}, {1e6F, INT32_MAX}, {kInfinity, INT32_MAX}};
    for (const auto& [seconds, frames] : tails) {
        HostedClient hosted({.latency = 64, .tailSeconds = seconds}, {.extensions = {}});
        EXPECT_EQ(hosted.instance.latency() + hosted.instance.tail(), 0U);
        ASSERT_TRUE(hosted.instance.activate(44100));
        hosted.instance.render(host::silence(1));
        EXPECT_EQ(hosted.instance.latency(), 64U);
        EXPECT_EQ(hosted.instance.tail(), frames);
    }
}

clap_audio_port_configuration_request_t input(uint32_t channels, uint32_t port = 0) {
    return {true, port, channels, nullptr, nullptr};
}

clap_audio_port_configuration_request_t output(uint32_t channels) {
    return {false, 0, channels, nullptr, nullptr};
}

/// The channels in force afterwards, or nothing when the requests are refused.
std::optional<LegalIO> configure(const host::Instance& instance, const Requests& requests) {
    const auto& ports = instance.extension<clap_plugin_configurable_audio_ports_t>(
        CLAP_EXT_CONFIGURABLE_AUDIO_PORTS);
    const bool can =
        ports.can_apply_configuration(instance.plugin(), requests.data(), requests.size());
    EXPECT_EQ(ports.apply_configuration(instance.plugin(), requests.data(), requests.size()), can);
    if (!can) return std::nullopt;
    return LegalIO{static_cast<int>(instance.audioPort(true)->channel_count),
                   static_cast<int>(instance.audioPort(false)->channel_count)};
}

TEST(Ports, TakeTheFirstConfigurationThatMeetsEveryRequest) {
    const HostedClient hosted({.legalIO = {{1, 1}, {1, 2}, {2, 2}}});
    const std::pair<Requests, std::optional<LegalIO>> cases[] = {
        {{output(2)}, LegalIO{1, 2}},
        {{}, LegalIO{1, 1}},
        {{input(2), output(2)}, LegalIO{2, 2}},
        {{input(5)}, std::nullopt},
        {{input(2), output(1)}, std::nullopt},
        {{input(0, 1), input(2)}, LegalIO{2, 2}},
        {{input(2), input(2, 1)}, std::nullopt},
    };
    for (const auto& [requests, expected] : cases) {
        EXPECT_EQ(configure(hosted.instance, requests), expected);
    }
    EXPECT_EQ(configure(HostedClient({.legalIO = {}}).instance, {}), std::nullopt);
}

std::string describe(const Requests& requests) {
    std::string text;
    for (const clap_audio_port_configuration_request_t& request : requests) {
        text += std::string(request.is_input ? " in" : " out") +
                std::to_string(request.port_index) + ":" + std::to_string(request.channel_count);
    }
    return text;
}

// A host believes the channel counts that it asked for once they are accepted, so a set of requests
// is taken whole or refused without a change. Every set of up to two requests from a small
// vocabulary is held against that rule, written out apart from the matching itself.
TEST(Ports, TakeASetOfRequestsWholeOrNotAtAll) {
    const std::vector<LegalIO> legal = {{1, 1}, {1, 2}, {2, 2}};
    const auto honours = [](LegalIO io, const Requests& requests) {
        return std::ranges::all_of(requests, [&](const clap_audio_port_configuration_request_t& r) {
            if (r.port_index != 0) return r.channel_count == 0;
            return static_cast<int>(r.channel_count) == (r.is_input ? io.numInputs : io.numOutputs);
        });
    };
    std::vector<clap_audio_port_configuration_request_t> words;
    for (const bool isInput : {true, false}) {
        for (const uint32_t port : {0U, 1U}) {
            for (const uint32_t channels : {0U, 1U, 2U, 6U}) {
                words.push_back({isInput, port, channels, nullptr, nullptr});
            }
        }
    }
    std::vector<Requests> sets = {{}};
    for (const auto& first : words) {
        sets.push_back({first});
        for (const auto& second : words) sets.push_back({first, second});
    }

    const HostedClient hosted({.legalIO = legal});
    const auto inForce = [&] {
        return LegalIO{static_cast<int>(hosted.instance.audioPort(true)->channel_count),
                       static_cast<int>(hosted.instance.audioPort(false)->channel_count)};
    };
    int accepted = 0;
    for (const Requests& requests : sets) {
        const LegalIO before = inForce();
        const bool possible =
            std::ranges::any_of(legal, [&](LegalIO io) { return honours(io, requests); });
        const std::optional<LegalIO> after = configure(hosted.instance, requests);
        ASSERT_EQ(after.has_value(), possible) << describe(requests);
        if (after) {
            ++accepted;
            EXPECT_TRUE(honours(*after, requests)) << describe(requests);
        } else {
            EXPECT_EQ(inForce(), before) << describe(requests);
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, static_cast<int>(sets.size()));
}

TEST(Ports, HoldBlocksToTheirConfiguration) {
    HostedClient hosted({.legalIO = {{1, 1}, {3, 3}}});
    EXPECT_EQ(hosted.instance.audioPort(true)->port_type, nullptr);
    configure(hosted.instance, {input(1)});
    EXPECT_STREQ(hosted.instance.audioPort(true)->port_type, "mono");

    ASSERT_TRUE(hosted.instance.activate());
    EXPECT_EQ(hosted.client.resets.back().channels, (LegalIO{1, 1}));
    host::Audio three = host::silence(8, 3);
    EXPECT_EQ(hosted.instance.processBlock(three), CLAP_PROCESS_ERROR);
    EXPECT_EQ(hosted.instance.render({{1, 2}}), (host::Audio{{1, 2}}));
}

TEST(Ports, OfAnInstrumentTakeNotesButNoAudio) {
    Script script = {.legalIO = {{0, 2}}};
    script.info.receivesMIDI = true;
    HostedClient hosted(script);
    EXPECT_FALSE(hosted.instance.audioPort(true));
    ASSERT_TRUE(hosted.instance.activate());
    hosted.instance.render(host::silence(8));
    EXPECT_EQ(hosted.client.subBlocks.size(), 1U);

    const clap_plugin_t* plugin = hosted.instance.plugin();
    const auto& notes = hosted.instance.extension<clap_plugin_note_ports_t>("clap.note-ports");
    clap_note_port_info_t info{};
    EXPECT_EQ(notes.count(plugin, true), 1U);
    EXPECT_FALSE(notes.get(plugin, 0, false, &info));
    ASSERT_TRUE(notes.get(plugin, 0, true, &info));
    EXPECT_EQ(std::tuple(std::string(info.name), info.supported_dialects, info.preferred_dialect),
              std::tuple("Events", 2U, 2U));
}

}  // namespace
}  // namespace ravok
