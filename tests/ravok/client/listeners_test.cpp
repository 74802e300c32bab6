#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/scripted_client.h"
#include "support/test_client.h"

namespace ravok {
namespace {

using support::Edit;
using Log = std::vector<std::string>;

struct Listener : IParameterListener {
    Listener(Log& sharedLog, std::string ownName) : log(sharedLog), name(std::move(ownName)) {}

    void onParameterChanged(Parameter&) override { note("changed"); }
    void onBeginParameterEdit(Parameter&) override { note("begin"); }
    void onEndParameterEdit(Parameter&) override { note("end"); }
    void onBeginParameterHover(Parameter&) override { note("enter"); }
    void onEndParameterHover(Parameter&) override { note("leave"); }

    void note(const std::string& call) {
        log.push_back(name + call);
        then();
    }

    Log& log;
    std::string name;
    std::function<void()> then = [] {};
};

class Listeners : public testing::Test {
protected:
    Listeners() { level.addListener(listener); }

    Owned<support::TestClient> client =
        support::TestClient::with(mallocNew<BoolParameter>(0, "Other", "", false),
                                  mallocNew<IntegerParameter>(1, "Level", "", 0, 4, 0));
    IntegerParameter& level = client->param<IntegerParameter>(1);
    Log log;
    Listener listener{log, ""};
};

TEST_F(Listeners, AndTheHostHearAnEditButOnlyListenersHearAHover) {
    level.beginParamHover();
    level.beginParamEdit();
    level.setFromGUINormalized(0.3);
    level.setFromGUI(9);
    level.endParamEdit();
    level.endParamHover();

    EXPECT_EQ(log, (Log{"enter", "begin", "changed", "changed", "end", "leave"}));
    const std::vector<Edit> expected = {
        {Edit::begin, 1}, {Edit::automate, 1, 0.25F}, {Edit::automate, 1, 1.0F}, {Edit::end, 1}};
    EXPECT_EQ(client->host.takeEdits(), expected);
}

/// Whether the parameter ignores a value from the host now, as it does while it is edited. It keeps
/// its value either way.
bool ignoresTheHost(Parameter& parameter) {
    const double before = parameter.getNormalized();
    parameter.setFromHost(before < 0.5 ? 1 : 0);
    const bool ignored = parameter.getNormalized() == before;
    parameter.setNormalized(before);
    return ignored;
}

// A host value that arrives while the host or a listener hears of an edit's begin or end must not
// undo what the user does: the edit counts from before the first is told until after the last.
TEST_F(Listeners, AndTheHostHearAnEditThatCountsFromBeforeItsBeginUntilAfterItsEnd) {
    struct ProbingHost : support::RecordingHost {
        void beginParamEdit(int) override { note("host begin"); }
        void endParamEdit(int) override { note("host end"); }
        void note(const std::string& step) {
            states.push_back(step + (ignoresTheHost(*probed) ? ": edited" : ": free"));
        }

        Parameter* probed = nullptr;
        Log states;
    } host;
    host.probed = &level;
    client->setHostCommand(host);
    listener.then = [&] {
        if (log.back() == "begin" || log.back() == "end") host.note("listeners " + log.back());
    };

    host.note("before");
    level.beginParamEdit();
    level.endParamEdit();
    host.note("after");
    EXPECT_EQ(host.states, (Log{"before: free", "host begin: edited", "listeners begin: edited",
                                "host end: edited", "listeners end: edited", "after: free"}));
    client->setHostCommand(client->host);
}

TEST_F(Listeners, HearTheHostWhichIsNotToldBack) {
    client->setParameterFromHost(1, 0.5F);
    client->setParameterFromHost(2, 1.0F);
    client->setParameterFromHost(-1, 1.0F);
    EXPECT_EQ(level.value(), 2);
    EXPECT_EQ(log, Log{"changed"});
    EXPECT_TRUE(client->host.takeEdits().empty());
}

TEST_F(Listeners, HearNothingOfTheHostUntilTheLastGestureEnds) {
    level.beginParamEdit();
    level.beginParamEdit();
    level.endParamEdit();
    level.setFromHost(1);
    EXPECT_EQ(level.value(), 0);
    level.endParamEdit();
    level.setFromHost(1);
    EXPECT_EQ(level.value(), 4);
    EXPECT_EQ(log, (Log{"begin", "begin", "end", "end", "changed"}));
}

TEST_F(Listeners, TheLastTakesThePlaceOfARemovedOne) {
    Listener second(log, "second ");
    Listener third(log, "third ");
    level.removeListener(second);
    level.addListener(second);
    level.addListener(third);
    level.removeListener(listener);
    level.setFromHost(1);
    EXPECT_EQ(log, (Log{"third changed", "second changed"}));
}

TEST_F(Listeners, NeverKeepTheAudioThreadWaiting) {
    // Were the change to wait for the hover's listener to return, neither ever would.
    listener.then = [&] {
        if (log.size() == 1) std::thread([&] { level.setFromHost(1); }).join();
    };
    level.beginParamHover();
    EXPECT_EQ(log, (Log{"enter", "changed"}));
}

TEST_F(Listeners, MayComeAndGoDuringAutomation) {
    std::atomic<bool> done = false;
    std::thread audio([&] {
        for (; !done; std::this_thread::yield()) level.setFromHost(0.5);
    });
    for (int i = 0; i < 2000; ++i) {
        Log ownLog;
        Listener passing(ownLog, "");
        level.addListener(passing);
        level.setFromGUI(i % 5);
        level.removeListener(passing);
        const size_t heard = ownLog.size();
        std::this_thread::yield();
        ASSERT_EQ(ownLog.size(), heard) << "heard after its removal";
    }
    done = true;
    audio.join();
    EXPECT_FALSE(log.empty());
}

TEST(ListenersOfAnEditor, HearAChangeOnlyOnceTheEditorIsBuilt) {
    const auto client = Client::create<support::ScriptedClient>();
    Log log;
    Listener widget(log, "");
    client->onCreateGraphics = [&] {
        client->param(0).addListener(widget);
        std::thread([&] { client->setParameterFromHost(0, 1.0F); }).join();
        client->param(1).addListener(widget);
        log.push_back("built");
    };
    client->ensureGraphics();
    EXPECT_EQ(log, (Log{"built", "changed"}));
}

}  // namespace
}  // namespace ravok
