// What the editor costs a workstation: the built binary, in a window of a virtual X server.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>

#include "host/editor_window.h"
#include "host/player.h"
#include "plugin/gui/layout.h"
#include "plugin/parameters/parameter_index.h"
#include "support/wait.h"
#include "support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr Seconds kWatchTime{3.0};
constexpr Seconds kFewFrames{0.04};

struct Workstation {
    void open() {
        window.emplace(instance);
        waitForPicture();
    }

    void resize(host::Size size) {
        user.placeWindow(handle(),
                         {0, 0, static_cast<int>(size.width), static_cast<int>(size.height)});
        waitForPicture();
    }

    /// The host's window is black; the editor's bottom row is not.
    void waitForPicture() {
        const ravok::Box place = user.placeOf(handle());
        const auto drawn = [&] {
            return window->poll() &&
                   user.pixel(handle(), place.width() / 2, place.height() - 4).r > 0;
        };
        if (!support::waitUntil(drawn)) throw std::runtime_error("the editor shows nothing");
    }

    support::XWindow handle() const { return reinterpret_cast<support::XWindow>(window->id()); }

    support::XServer server;
    support::XHost user;
    host::Module module{RAVOK_PLUGIN_FILE};
    host::Instance instance{module};
    std::optional<host::EditorWindow> window;
};

/// The share of one core that this process uses while the calling thread sleeps.
double corePercent() {
    const std::clock_t start = std::clock();
    std::this_thread::sleep_for(kWatchTime);
    return 100.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / kWatchTime.count();
}

double residentMegabytes() {
    double pages = 0;
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

void firstFrame(benchmark::State& state) {
    for (auto _ : state) {
        malloc_trim(0);  // A first opening gets fresh pages, which cost time.
        Workstation workstation;
        const Clock::time_point start = Clock::now();
        workstation.open();
        state.SetIterationTime(Seconds(Clock::now() - start).count());
    }
}

void idle(benchmark::State& state) {
    Workstation workstation;
    workstation.open();
    for (auto _ : state) state.counters["% of a core"] = corePercent();
}

/// The audio thread's own work is measured first, without an editor, and taken off.
void metersRunning(benchmark::State& state) {
    Workstation workstation;
    const host::Player player(workstation.instance, host::bassLine(host::Player::kSampleRate));
    const double audioAlone = corePercent();
    workstation.open();
    for (auto _ : state) state.counters["% of a core"] = corePercent() - audioAlone;
}

/// A knob scales a frame when it first shows it, so this is the most that the editor can hold.
void showEveryKnobFrame(host::Instance& instance) {
    using namespace plugin;
    instance.parameters();  // From now on, values are normalised.
    for (int frame = 0; frame < layout::kKnobFrames; ++frame) {
        for (const ParameterIndex knob : {kInputGain, kCutoff, kMix, kOutputGain}) {
            instance.setValue(knob, frame / (layout::kKnobFrames - 1.0));
        }
        std::this_thread::sleep_for(kFewFrames);
    }
}

void memory(benchmark::State& state, host::Size size) {
    Workstation workstation;
    malloc_trim(0);
    const double before = residentMegabytes();
    for (auto _ : state) {
        workstation.open();
        workstation.resize(size);
        state.counters["MB when opened"] = residentMegabytes() - before;
        showEveryKnobFrame(workstation.instance);
        state.counters["MB with every knob frame shown"] = residentMegabytes() - before;
    }
}

BENCHMARK(firstFrame)
    ->Name("Editor, first size query to first frame/ours")
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK(idle)->Name("Editor, idle/ours")->UseRealTime()->Iterations(1);
BENCHMARK(metersRunning)->Name("Editor, meters running/ours")->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(memory, base, host::Size{759, 689})
    ->Name("Editor, memory at base size/ours")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(memory, largest, host::Size{1139, 1034})
    ->Name("Editor, memory at largest size/ours")
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
