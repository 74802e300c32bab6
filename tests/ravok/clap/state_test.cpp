#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "hosted_client.h"
#include "support/stall_alarm.h"

namespace ravok {
namespace {

// A loader that loops for ever without asking the stream again fails instead of hanging.
[[maybe_unused]] const bool stallsFail = support::failEveryTestThatStalls(std::chrono::seconds(10));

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

    const host::Bytes before = instance.saveState();
    EXPECT_TRUE(instance.loadState(saved));
    EXPECT_EQ(instance.saveState(), saved);
    // A shorter chunk after a longer one: only its own bytes count.
    EXPECT_TRUE(instance.loadState(before));
    EXPECT_EQ(instance.saveState(), before);
    EXPECT_EQ(services.takeLog(), (Log{"rescan 1", "rescan 1"}));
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

/// A host's stream that hands out its bytes and then answers every call with one count. It stops
/// answering after far more calls than a plug-in that gives up on it needs, so that one that never
/// gives up fails instead of hanging.
struct StubbornStream {
    static constexpr int kMostCalls = 1000;

    host::Bytes given;
    int64_t answer = 0;
    int calls = 0;
    uint64_t largestAsked = 0;

    template <class Stream, class Bytes>
    static int64_t move(const Stream* stream, Bytes* bytes, uint64_t size) {
        auto& self = *static_cast<StubbornStream*>(stream->ctx);
        if (++self.calls > kMostCalls) return -1;
        self.largestAsked = std::max(self.largestAsked, size);
        if (self.given.empty()) return self.answer;
        const size_t count = std::min<size_t>(size, self.given.size());
        if constexpr (!std::is_const_v<Bytes>) std::memcpy(bytes, self.given.data(), count);
        self.given.erase(self.given.begin(), self.given.begin() + static_cast<ptrdiff_t>(count));
        return static_cast<int64_t>(count);
    }
};

TEST_F(State, DoesNotBelieveAHugeLength) {
    StubbornStream huge{{0xFF, 0xFF, 0xFF, 0xFF}};
    const clap_istream_t stream = {&huge, StubbornStream::move};
    EXPECT_FALSE(state.load(instance.plugin(), &stream));
    EXPECT_LE(huge.largestAsked, 1U << 16);
    EXPECT_LE(huge.calls, StubbornStream::kMostCalls);
}

TEST_F(State, GivesUpOnAStreamThatFailsStallsOrLies) {
    for (const int64_t answer : {-1, 0, 5}) {
        StubbornStream toSave{{}, answer};
        StubbornStream toLoad{{}, answer};
        const clap_ostream_t out = {&toSave, StubbornStream::move};
        const clap_istream_t in = {&toLoad, StubbornStream::move};
        EXPECT_FALSE(state.save(instance.plugin(), &out)) << answer;
        EXPECT_FALSE(state.load(instance.plugin(), &in)) << answer;
        EXPECT_LE(toSave.calls, StubbornStream::kMostCalls) << answer;
        EXPECT_LE(toLoad.calls, StubbornStream::kMostCalls) << answer;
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
