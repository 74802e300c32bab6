#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "host/audio_thread.h"
#include "host/instance.h"
#include "host/presets.h"
#include "plugin/parameters/parameter_index.h"
#include "support/address_space.h"
#include "support/allocation_counter.h"
#include "support/plain_filter.h"

namespace plugin {
namespace {

using Texts = std::vector<std::string>;

const Texts kDefaults = {"0.0 dB",      "WARM_x4", "no",       "LP24",
                         "12050.00 hz", "LUSH",    "100.00 %", "0.0 dB"};
const Texts kSettings = {"6.0 dB",     "BURN_x2", "yes",     "LP24",
                         "1500.00 hz", "HYPE",    "75.00 %", "-3.0 dB"};

Texts shownBy(const host::Instance& instance) {
    Texts texts;
    for (const clap_param_info_t& info : instance.parameters())
        texts.push_back(instance.text(info.id));
    return texts;
}

void enter(host::Instance& instance, const Texts& texts) {
    for (const clap_param_info_t& info : instance.parameters())
        instance.setText(info.id, texts[info.id]);
}

class HostedFilter : public testing::Test {
protected:
    const host::Module module{RAVOK_PLUGIN_FILE};
    host::Instance instance{module};
};

TEST_F(HostedFilter, IntroducesItself) {
    const clap_plugin_descriptor_t& about = module.descriptor();
    EXPECT_EQ((Texts{about.id, about.name, about.vendor, about.version}),
              (Texts{"oskelin.Ravok-Filter-Free", "Ravok-Filter-Free", "Oskelin", "2.0.0"}));
    EXPECT_EQ(Texts(about.features, about.features + 3),
              (Texts{"audio-effect", "stereo", "compressor"}));
    EXPECT_EQ(about.features[3], nullptr);

    Texts names;
    for (const clap_param_info_t& info : instance.parameters()) names.push_back(info.name);
    EXPECT_EQ(names, (Texts{"Input gain", "Oversampling", "Mode", "Stage", "Cutoff", "Resonance",
                            "Mix", "Output gain"}));
    EXPECT_EQ(shownBy(instance), kDefaults);
}

TEST_F(HostedFilter, HasStereoPortsNoLatencyAndATail) {
    for (const bool isInput : {true, false}) {
        const clap_audio_port_info_t port = instance.audioPort(isInput).value();
        EXPECT_EQ((Texts{port.name, port.port_type}),
                  (Texts{isInput ? "Input" : "Output", "stereo"}));
        EXPECT_EQ(std::tuple(port.flags, port.channel_count, port.in_place_pair),
                  std::tuple(1U, 2U, 0xFFFFFFFF));
    }
    EXPECT_FALSE(instance.offers(CLAP_EXT_NOTE_PORTS));
    ASSERT_TRUE(instance.activate(44100));
    EXPECT_EQ(instance.latency(), 0U);
    EXPECT_EQ(instance.tail(), 35280U);
}

TEST_F(HostedFilter, RefusesChannelCountsItCannotServeAndKeepsItsStereoPorts) {
    const auto& ports = instance.extension<clap_plugin_configurable_audio_ports_t>(
        CLAP_EXT_CONFIGURABLE_AUDIO_PORTS);
    const clap_audio_port_configuration_request_t sixOut = {false, 0, 6, nullptr, nullptr};
    EXPECT_FALSE(ports.can_apply_configuration(instance.plugin(), &sixOut, 1));
    EXPECT_FALSE(ports.apply_configuration(instance.plugin(), &sixOut, 1));
    EXPECT_EQ(instance.audioPort(false)->channel_count, 2U);

    ASSERT_TRUE(instance.activate());
    host::Audio audio = host::noise(64, 0.5);
    EXPECT_EQ(instance.processBlock(audio), CLAP_PROCESS_CONTINUE);
}

TEST_F(HostedFilter, SoundsLikeThePlainFilterUnderAutomation) {
    constexpr int kFrames = 1000;  // reaches the filter as 512 and 488
    enter(instance, kSettings);
    support::FilterKnobs knobs = {6, 1, true, 0, 1500, 3, 75, -3};
    ASSERT_TRUE(instance.activate(48000, kFrames));
    support::PlainFilter plain;
    plain.reset(48000);

    for (const double cutoff : {0.0, 0.25, 1.0}) {
        instance.send(host::valueEvent(kCutoff, cutoff));
        knobs.cutoffHz = 300 + 11750 * cutoff;
        host::Audio expected = host::noise(kFrames, 0.5);
        const host::Audio heard = instance.render(expected);
        const std::span left(expected[0]);
        const std::span right(expected[1]);
        plain.process(left.first(512), right.first(512), knobs);
        plain.process(left.subspan(512), right.subspan(512), knobs);
        for (int i = 0; i < kFrames; ++i) {
            ASSERT_NEAR(heard[0][i], left[i], 1e-5) << i;
            ASSERT_NEAR(heard[1][i], right[i], 1e-5) << i;
        }
    }
}

TEST_F(HostedFilter, SavesTheBytesThatProjectsHold) {
    host::Bytes expected = {60, 0, 0, 0, 0x0B, 0x20, 0xBA, 0x92, 1, 0, 0, 0, 0, 0,
                            0,  0, 0, 0, 2,    0,    0,    0,    0, 0, 8, 0, 0, 0};
    const auto unity = static_cast<float>(std::pow(10, -24.0 / 40));
    for (const float value : {unity, 1.0F, 0.0F, NAN, 1.0F, 0.5F, 1.0F, unity}) {
        for (const uint8_t byte : std::bit_cast<std::array<uint8_t, 4>>(value))
            expected.push_back(byte);
    }
    expected.resize(expected.size() + 4);
    EXPECT_EQ(instance.saveState(), expected);
}

TEST_F(HostedFilter, ItsFactoryPresetRestoresTheDefaults) {
    const std::vector<host::ListedPreset> presets = {
        {"Default", "0", "clap:oskelin.Ravok-Filter-Free", 1}};
    EXPECT_EQ(host::PresetBrowser(module).list(), presets);
    enter(instance, kSettings);
    EXPECT_TRUE(instance.loadPreset("0"));
    EXPECT_EQ(shownBy(instance), kDefaults);
}

// Also with a maximum block that the adapter serves in pieces, one block after another.
TEST_F(HostedFilter, NeverAllocatesOnTheAudioThread) {
    const std::vector<clap_param_info_t> parameters = instance.parameters();
    instance.setText(kOversampling, "RAW_X0");
    for (const int maxFrames : {2048, 40000}) {
        SCOPED_TRACE(maxFrames);
        ASSERT_TRUE(instance.activate(96000, maxFrames));

        for (int round = 0; round < 12; ++round) {
            for (const clap_param_info_t& info : parameters) {
                instance.send(host::valueEvent(info.id, info.max_value * (round % 3) / 2));
            }
            for (int note = 0; note < 200; ++note) instance.send(host::midiEvent(0x90, 60, 100));
            host::Audio audio = host::noise(round % 2 ? maxFrames : 33, 0.5);

            const support::AllocationCounter allocations;
            if (round % 4 == 3) instance.flush();
            if (round == 10) instance.reset();
            const int32_t status = instance.processBlock(audio);
            EXPECT_EQ(allocations.onThisThread(), 0U) << round;
            EXPECT_EQ(status, CLAP_PROCESS_CONTINUE);
        }
    }
}

TEST_F(HostedFilter, LetsTheMainThreadWorkWhileAudioRuns) {
    ASSERT_TRUE(instance.activate());
    const host::AudioThread audio(instance, host::noise(64, 0.5));
    for (int round = 0; round < 50; ++round) {
        instance.send(host::valueEvent(kOversampling, round % 3));
        shownBy(instance);
        EXPECT_TRUE(instance.loadState(instance.saveState()));
        EXPECT_TRUE(instance.loadPreset("0"));
    }
    instance.send(host::valueEvent(kMix, 0.5));
    audio.waitForBlock();
    EXPECT_EQ(instance.text(kMix), "50.00 %");
}

// A host may activate with any maximum up to 2^31 - 1 frames. Where the machine will not hand out
// memory for such a block, the activation must neither stop the host nor spoil the instance.
TEST(HostedFilterWithLittleMemory, TakesAnyMaximumBlockAndStillWorksAtASaneOne) {
    if (!support::canLimitAddressSpace()) GTEST_SKIP() << "a sanitizer needs the address space";
    constexpr size_t kAddressSpace = size_t{4} << 30;
    const host::Module module(RAVOK_PLUGIN_FILE);
    const host::Audio input = host::noise(40000, 0.5);
    // The same three activations at a sane size, one block of 512 frames after another.
    std::array<host::Audio, 3> expected;
    {
        host::Instance sane(module);
        for (host::Audio& sound : expected) {
            ASSERT_TRUE(sane.activate(48000, 512));
            sound = sane.render(input);
        }
    }

    enum Outcome { kServed, kRefused, kWrongSound, kBrokenAfterwards };
    const std::optional<int> outcome = support::runWithAddressSpace(kAddressSpace, [&] {
        host::Instance instance(module);
        const uint32_t maxima[] = {1U << 28, INT32_MAX};
        for (int round = 0; round < 2; ++round) {
            if (!instance.activate(48000, maxima[round])) return kRefused;
            host::Audio audio = input;
            if (instance.processBlock(audio) != CLAP_PROCESS_CONTINUE || audio != expected[round]) {
                return kWrongSound;
            }
        }
        if (!instance.activate(48000, 512) || instance.render(input) != expected[2]) {
            return kBrokenAfterwards;
        }
        return kServed;
    });
    EXPECT_EQ(outcome, kServed);
}

TEST(HostedFilters, OnSeveralThreadsDoNotHearEachOther) {
    const host::Module module(RAVOK_PLUGIN_FILE);
    const auto render = [&](int variant) {
        host::Instance instance(module);
        instance.setValue(kResonance, variant);
        instance.activate();
        return instance.render(host::noise(2048, 0.5));
    };
    std::array<host::Audio, 4> together;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { together[i] = render(i); });
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(together[i], render(i));
    EXPECT_NE(together[0], together[1]);
}

TEST(HostedBinary, ReallyUnloadsAndGetsItsSettingsBackAfterwards) {
    host::Bytes project;
    {
        const host::Module module(RAVOK_PLUGIN_FILE);
        EXPECT_TRUE(host::Module::isLoaded(RAVOK_PLUGIN_FILE));
        host::Instance instance(module);
        enter(instance, kSettings);
        instance.activate();
        instance.render(host::noise(512, 0.5));
        project = instance.saveState();
    }
    EXPECT_FALSE(host::Module::isLoaded(RAVOK_PLUGIN_FILE));

    const host::Module module(RAVOK_PLUGIN_FILE);
    host::Instance instance(module);
    EXPECT_TRUE(instance.loadState(project));
    EXPECT_EQ(shownBy(instance), kSettings);
}

}  // namespace
}  // namespace plugin
