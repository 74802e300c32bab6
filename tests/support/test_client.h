#pragma once

#include <atomic>
#include <mutex>
#include <ostream>
#include <vector>

#include "ravok/client/client.h"
#include "ravok/client/params.h"

namespace support {

/// One call that a parameter made on the host.
struct Edit {
    enum Kind { begin, automate, end };

    Kind kind;
    int index;
    float normalized = 0;  ///< of `automate`

    bool operator==(const Edit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Edit& edit);

/// Host services that write down what they are asked; for any thread.
class RecordingHost : public ravok::IHostCommand {
public:
    /// These two return what has been recorded since they were last called.
    std::vector<Edit> takeEdits();
    std::vector<ravok::GUISize> takeResizeRequests();

    void beginParamEdit(int index) override { record({Edit::begin, index}); }
    void paramAutomate(int index, float value) override { record({Edit::automate, index, value}); }
    void endParamEdit(int index) override { record({Edit::end, index}); }
    bool requestResize(int width, int height) override;
    bool notifyResized() override { return false; }
    ravok::DAW getDAW() override { return daw; }
    ravok::PluginFormat getPluginFormat() override { return ravok::PluginFormat::clap; }

    std::atomic<bool> acceptsResize = true;
    ravok::DAW daw = ravok::DAW::unknown;

private:
    void record(Edit edit);

    std::mutex mutex_;
    std::vector<Edit> edits_;
    std::vector<ravok::GUISize> resizeRequests_;
};

/// A stereo plug-in that only has parameters, connected to a `RecordingHost`.
///
///     auto client = TestClient::with(mallocNew<BoolParameter>(0, "Mode", "", false));
///     UIImageSwitch button(context, client->param<BoolParameter>(0), on, off);
///     ...
///     EXPECT_EQ(client->host.takeEdits(), ...);
class TestClient : public ravok::Client {
public:
    using Parameters = ravok::Vec<ravok::Owned<ravok::Parameter>>;

    template <class... Kinds>
    static ravok::Owned<TestClient> with(ravok::Owned<Kinds>... parameters) {
        Parameters list;
        (list.pushBack(std::move(parameters)), ...);
        return create<TestClient>(std::move(list));
    }

    explicit TestClient(Parameters parameters);

    int latencySamples(double) const override { return 0; }
    float tailSizeInSeconds() const override { return 0; }

    RecordingHost host;

private:
    ravok::PluginInfo buildPluginInfo() override { return {}; }
    ravok::Vec<ravok::LegalIO> buildLegalIO() override;
    Parameters buildParameters() override { return std::move(parameters_); }
    int maxFramesInProcess() const override { return 0; }
    ravok::Owned<ravok::IGraphics> createGraphics() override { return nullptr; }
    void reset(double, int, int, int) override {}
    void processAudio(ravok::InputChannels, ravok::OutputChannels, int, ravok::TimeInfo) override {}

    Parameters parameters_;
};

}  // namespace support
