#include "ravok/clap/events.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/audio_thread.h"
#include "hosted_client.h"

namespace ravok {
namespace {

using host::Edit;
using Edits = std::vector<Edit>;
using Messages = std::vector<MidiMessage>;

void drag(Parameter& parameter, std::initializer_list<double> plainValues) {
    parameter.beginParamEdit();
    for (const double value : plainValues) parameter.setFromGUI(value);
    parameter.endParamEdit();
}

class Events : public testing::Test, public HostedClient {
protected:
    Events() : HostedClient(midiScript()) { instance.activate(); }

    void runBlock() { instance.render(host::silence(100)); }
};

TEST_F(Events, NotesAndMidiBecomeMessages) {
    for (const host::Event& event : {
             host::noteEvent(CLAP_EVENT_NOTE_ON, 3, 60, 0.5, 9),
             host::noteEvent(CLAP_EVENT_NOTE_ON, 0, 61, 0.001),
             host::noteEvent(CLAP_EVENT_NOTE_ON, 0, 62, 7),
             host::noteEvent(CLAP_EVENT_NOTE_ON, 0, 63, std::nan("")),
             host::noteEvent(CLAP_EVENT_NOTE_OFF, -1, 64, 1),
             host::noteEvent(CLAP_EVENT_NOTE_OFF, 0, -1, 1),
             host::noteEvent(CLAP_EVENT_NOTE_ON, 16, 65, 1),
             host::midiEvent(0xB2, 7, 100, 50),
         }) {
        instance.send(event);
    }
    runBlock();
    EXPECT_EQ(client.receivedMidi, (Messages{{9, {0x93, 60, 64}},
                                             {0, {0x90, 61, 1}},
                                             {0, {0x90, 62, 127}},
                                             {0, {0x90, 63, 1}},
                                             {0, {0x80, 64, 0}},
                                             {50, {0xB2, 7, 100}}}));
}

TEST_F(Events, ThatAreMalformedOrForeignChangeNothing) {
    std::vector events(5, host::valueEvent(kFrequency, 500));
    events[0].param_value.header.size = 48;
    events[1].param_value.header.space_id = 1;
    events[2].param_value.header.time = 1U << 31;
    events[3].param_value.header.type = 6;  // modulation
    events[4].param_value.param_id = kParameterCount;
    for (const host::Event& event : events) instance.send(event);
    runBlock();
    EXPECT_EQ(instance.value(kFrequency), 200);
}

TEST_F(Events, ValuesCanBeKeptForTheirFrames) {
    const CLAPParameters parameters(client);
    CLAPInputEvents events(client, parameters);
    events.processInputEvent(host::valueEvent(kFrequency, 300, 17).header, false);
    EXPECT_EQ(instance.value(kFrequency), 200);
    ASSERT_EQ(events.timedChanges().size(), 1U);
    const ParamTrack change = events.timedChanges()[0];
    EXPECT_EQ(std::tuple(change.parameter, change.time, change.normalized),
              std::tuple(&client.param(kFrequency), 17, 0.5));
}

TEST_F(Events, TheTransportSetsOnlyWhatItKnows) {
    const auto time = [&] {
        return std::tuple(client.lastTime.tempo, client.lastTime.timeInSamples,
                          client.lastTime.hostIsPlaying);
    };
    instance.send(host::transportEvent(
        CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE | CLAP_TRANSPORT_IS_PLAYING,
        90, 1));
    runBlock();
    EXPECT_EQ(time(), std::tuple(90, 48000, true));

    const host::Event stopped = host::transportEvent(0, 140, 5);
    host::Audio audio = host::silence(1);
    instance.processBlock(audio,
                          [&](clap_process_t& block) { block.transport = &stopped.transport; });
    EXPECT_EQ(time(), std::tuple(90, 48100, false));
}

TEST_F(Events, MidiGoesOutOnceAndOnlyWithTheBytesOfItsKind) {
    client.sendMIDIMessagesFromUI(
        Messages{{1, {0x91, 2, 3}}, {2, {0xC0, 2, 3}}, {3, {0xE0, 2, 3}}, {4, {0xF2, 2, 3}}});
    runBlock();
    instance.flush();
    Messages sent;
    for (const host::Event& event : instance.takeEvents()) {
        EXPECT_EQ(std::pair(event.header.type, event.header.size), std::pair(uint16_t{10}, 24U));
        const uint8_t* data = event.midi.data;
        sent.push_back({static_cast<int>(event.header.time), {data[0], data[1], data[2]}});
    }
    EXPECT_EQ(sent, (Messages{{1, {0x91, 2, 3}}, {2, {0xC0, 2}}, {3, {0xE0, 2, 3}}, {4, {}}}));
}

TEST_F(Events, ADragReachesTheHostInOrderAndInItsForm) {
    drag(client.param(kFrequency), {300, 400});
    EXPECT_EQ(services.flushRequests, 4);
    instance.flush();
    EXPECT_EQ(instance.takeEdits(), (Edits{{Edit::begin, kFrequency},
                                           {Edit::value, kFrequency, 300},
                                           {Edit::value, kFrequency, 400},
                                           {Edit::end, kFrequency}}));

    instance.parameters();
    client.hostCommand()->paramAutomate(kFrequency, 0.125F);
    client.hostCommand()->paramAutomate(kParameterCount, 0.0F);
    runBlock();
    const std::vector<host::Event> events = instance.takeEvents();
    ASSERT_EQ(host::editsAmong(events), (Edits{{Edit::value, kFrequency, 0.75}}));
    const clap_event_param_value_t& event = events[0].param_value;
    EXPECT_EQ(
        std::tuple(event.header.size, event.note_id, event.port_index, event.channel, event.key),
        std::tuple(56U, -1, -1, -1, -1));
}

TEST_F(Events, AHostMayFlushFromWithinTheRequest) {
    services.onFlushRequest = [&] { instance.flush(); };
    drag(client.param(kShape), {2});
    EXPECT_EQ(instance.takeEdits(),
              (Edits{{Edit::begin, kShape}, {Edit::value, kShape, 2}, {Edit::end, kShape}}));
}

TEST_F(Events, NoEditIsLostWhileAudioRuns) {
    Edits expected;
    {
        const host::AudioThread audio(instance, host::silence(16));
        for (int i = 0; i < 1000; ++i) {
            const double frequency = 100 + i % 400;
            instance.send(host::valueEvent(kGain, -i));
            drag(client.param(kFrequency), {frequency});
            expected.insert(expected.end(), {{Edit::begin, kFrequency},
                                             {Edit::value, kFrequency, frequency},
                                             {Edit::end, kFrequency}});
        }
        audio.waitForBlock();
    }
    EXPECT_EQ(instance.takeEdits(), expected);
}

TEST(EventsForAHostWithoutExtensions, WaitForTheNextBlock) {
    HostedClient hosted({}, {.extensions = {}});
    ASSERT_TRUE(hosted.instance.activate());
    drag(hosted.client.param(kSwitch), {0});
    hosted.instance.render(host::silence(1));
    EXPECT_EQ(hosted.instance.takeEdits().size(), 3U);
    EXPECT_EQ(hosted.services.flushRequests, 0);
}

}  // namespace
}  // namespace ravok
