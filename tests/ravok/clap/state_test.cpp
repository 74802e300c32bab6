#include <gtest/gtest.h>

#include "hosted_client.h"

namespace ravok {
namespace {

class State : public testing::Test, public HostedClient {
protected:
    State() { services.takeLog(); }

    const clap_plugin_state_t& state = instance.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
};

TEST_F(State, IsTheChunkBehindItsLengthAndComesBackWhole) {
    HostedClient source;
    source.instance.setValue(kFrequency, 450);
    source.client.extraState = std::string(10000, 'x');
    const host::Bytes saved = source.instance.saveState();
    constexpr int kLength = 4 * (7 + kParameterCount) + 10000;
    ASSERT_EQ(saved.size(), 4U + kLength);
    EXPECT_EQ(host::Bytes(&saved[0], &saved[4]), (host::Bytes{kLength % 256, kLength / 256, 0, 0}));

    EXPECT_TRUE(instance.loadState(saved));
    EXPECT_EQ(instance.saveState(), saved);
    EXPECT_EQ(services.takeLog(), Log{"rescan 1"});
}

TEST_F(State, ThatIsEmptyOrDamagedChangesNothing) {
    const host::Bytes before = instance.saveState();
    HostedClient source;
    source.instance.setValue(kFrequency, 450);
    const host::Bytes other = source.instance.saveState();

    EXPECT_TRUE(instance.loadState({0, 0, 0, 0}));
    for (auto end = other.begin(); end != other.end(); ++end) {
        EXPECT_FALSE(instance.loadState({other.begin(), end}));
    }
    host::Bytes wrongMagic = other;
    ++wrongMagic[4];
    EXPECT_FALSE(instance.loadState(wrongMagic));
    EXPECT_EQ(instance.saveState(), before);
    EXPECT_EQ(services.takeLog(), Log{});
}

TEST_F(State, DoesNotBelieveAHugeLength) {
    uint64_t largestRead = 0;
    const clap_istream_t stream = {
        &largestRead, [](const clap_istream_t* self, void* bytes, uint64_t size) -> int64_t {
            auto& largest = *static_cast<uint64_t*>(self->ctx);
            const bool isLength = largest == 0;
            largest = std::max(largest, size);
            if (isLength) std::fill_n(static_cast<uint8_t*>(bytes), 4, 0xFF);
            return isLength ? 4 : 0;
        }};
    EXPECT_FALSE(state.load(instance.plugin(), &stream));
    EXPECT_LE(largestRead, 1U << 16);
}

TEST_F(State, GivesUpOnAStreamThatFailsStallsOrLies) {
    const auto answer = [](const auto* stream, auto*, uint64_t) {
        return *static_cast<int64_t*>(stream->ctx);
    };
    for (int64_t count : {-1, 0, 5}) {
        const clap_ostream_t out = {&count, answer};
        const clap_istream_t in = {&count, answer};
        EXPECT_FALSE(state.save(instance.plugin(), &out));
        EXPECT_FALSE(state.load(instance.plugin(), &in));
    }
}

TEST_F(State, APresetLoadsByTheNumberThatItsKeyStartsWith) {
    EXPECT_TRUE(instance.loadPreset(" +1st"));
    EXPECT_EQ(instance.text(kGain), "24.0 dB");
    EXPECT_EQ(services.takeLog(), (Log{"preset loaded  +1st", "rescan 1"}));
}

TEST_F(State, AnUnknownPresetIsReported) {
    for (const char* key :
         std::initializer_list<const char*>{"2", "-1", "x", "", "4294967296", nullptr}) {
        EXPECT_FALSE(instance.loadPreset(key));
    }
    EXPECT_FALSE(instance.loadPreset("0", CLAP_PRESET_DISCOVERY_LOCATION_FILE));
    EXPECT_EQ(services.takeLog(), Log(7, "preset error 0: Couldn't load preset"));
}

}  // namespace
}  // namespace ravok
