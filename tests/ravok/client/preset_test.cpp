#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "support/scripted_client.h"

namespace ravok {
namespace {

using support::ScriptedClient;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kMagic = static_cast<int32_t>(0x92BA200B);  // as little-endian
constexpr int32_t kHalf = std::bit_cast<int32_t>(0.5F);
constexpr int32_t kOne = std::bit_cast<int32_t>(1.0F);

Bytes chunk(std::initializer_list<int32_t> fields, std::string_view rest = "") {
    Bytes bytes;
    for (const int32_t field : fields) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(field >> shift);
    }
    for (const char letter : rest) bytes.push_back(letter);
    return bytes;
}

class Presets : public testing::Test {
protected:
    Bytes saved() const {
        Vec<uint8_t> bytes;
        bank.writeStateChunk(bytes);
        return {bytes.begin(), bytes.end()};
    }

    Owned<ScriptedClient> client = Client::create<ScriptedClient>();
    PresetBank& bank = client->presetBank();
    Parameter& gain = client->param(ScriptedClient::kGain);
    Parameter& frequency = client->param(ScriptedClient::kFrequency);
};

TEST_F(Presets, AChunkHoldsThePresentState) {
    bank.loadPresetFromHost(1);
    frequency.setFromGUI(300);
    client->extraState = "more";
    const Bytes expected = chunk(
        {kMagic, 1, 0, 0x010203, 1, 6, kOne, kHalf, kHalf, kHalf, kOne, 0x7FC00000, 4}, "more");
    EXPECT_EQ(saved(), expected);

    const auto other = Client::create<ScriptedClient>();
    ASSERT_TRUE(other->presetBank().loadStateChunk(expected));
    EXPECT_EQ(other->param(ScriptedClient::kFrequency).getPlain(), 300);
    EXPECT_EQ(other->presetBank().currentIndex(), 1);
    EXPECT_EQ(other->extraState, "more");
}

TEST_F(Presets, ChunksOfOtherShapesLoad) {
    const struct {
        const char* what;
        Bytes bytes;
        double gain, frequency;
        const char* extraState;
    } cases[] = {
        {"version 0", chunk({kMagic, 0, 0, 0, 0, 2, kOne, kOne}), 1, 1, "old"},
        {"negative version", chunk({kMagic, -1, 9, 9, 0, 1, kOne, 1}, "a"), 1, 0, "a"},
        {"negative count", chunk({kMagic, 1, 0, 0, 0, -3, 0}), 0, 0, ""},
        {"spare values", chunk({kMagic, 1, 0, 0, 0, 7, 0, kHalf, 0, 0, 0, 0, 0, 1}, "a"), 0, 0.5,
         "a"},
        {"spare bytes", chunk({kMagic, 1, 0, 0, 0, 0, 2}, "abc"), 0, 0, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gain.setFromHost(0);
        frequency.setFromHost(0);
        client->extraState = "old";
        EXPECT_TRUE(bank.loadStateChunk(c.bytes));
        EXPECT_NEAR(gain.getNormalized(), c.gain, 1e-12);
        EXPECT_EQ(frequency.getNormalized(), c.frequency);
        EXPECT_EQ(client->extraState, c.extraState);
    }
}

TEST_F(Presets, ARefusedChunkChangesNothing) {
    std::vector<Bytes> refused = {
        chunk({kMagic + 1, 1, 0, 0, 1, 1, kOne, 0}),     chunk({kMagic, 2, 0, 0, 1, 1, kOne, 0}),
        chunk({kMagic, 1, 0, 0, 2, 1, kOne, 0}),         chunk({kMagic, 1, 0, 0, -1, 1, kOne, 0}),
        chunk({kMagic, 1, 0, 0, 1, INT32_MAX, kOne, 0}), chunk({kMagic, 1, 0, 0, 1, 1, kOne, -1}),
        chunk({kMagic, 1, 0, 0, 1, 1, kOne, 3}, "bad"),
    };
    const Bytes whole = chunk({kMagic, 1, 0, 0, 1, 2, kOne, kOne, 4}, "good");
    for (auto end = whole.begin(); end != whole.end(); ++end)
        refused.emplace_back(whole.begin(), end);

    const Bytes before = saved();
    for (const Bytes& bytes : refused) {
        EXPECT_FALSE(bank.loadStateChunk(bytes)) << testing::PrintToString(bytes);
        EXPECT_EQ(saved(), before);
    }
    EXPECT_TRUE(bank.loadStateChunk(whole));
}

TEST_F(Presets, LoadingTheCurrentOneDiscardsChanges) {
    const Bytes fresh = saved();
    frequency.setFromGUI(450);
    client->extraState = "changed";
    bank.loadPresetFromHost(0);
    EXPECT_EQ(saved(), fresh);
}

TEST_F(Presets, OneThatIsLeftKeepsChanges) {
    frequency.setFromGUI(450);
    client->extraState = "changed";
    const Bytes changed = saved();

    bank.loadPresetFromHost(1);
    EXPECT_NEAR(gain.getPlain(), 24, 1e-9);
    EXPECT_EQ(frequency.getPlain(), 200) << "a value that the preset lacks is the default";
    EXPECT_EQ(client->extraState, "");

    bank.loadPresetFromHost(0);
    bank.loadPresetFromHost(2);
    bank.loadPresetFromHost(-1);
    EXPECT_EQ(saved(), changed);
}

}  // namespace
}  // namespace ravok
