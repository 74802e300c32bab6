// The built binary under the abuse of a busy workstation: several instances, each played by an
// audio thread of its own with random blocks and automation, while the main thread loads good and
// damaged states, opens, drags, resizes and closes editors, destroys instances with their editor
// open, and unloads the binary and loads it again.
//
// RAVOK_STRESS_SEED chooses the run and RAVOK_STRESS_SECONDS its length; by default it is short.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/editor_window.h"
#include "host/instance.h"
#include "plugin/gui/layout.h"
#include "plugin/parameters/parameter_index.h"
#include "random_audio_thread.h"
#include "support/process.h"
#include "support/wait.h"
#include "support/x_server.h"

namespace plugin {
namespace {

using Texts = std::vector<std::string>;

constexpr unsigned long kDefaultSeed = 1;
constexpr unsigned long kDefaultSeconds = 3;

constexpr size_t kMaxInstances = 4;
constexpr size_t kMaxSavedStates = 8;
constexpr double kSampleRates[] = {22050, 44100, 48000, 88200, 96000, 192000};
constexpr uint32_t kBlockSizes[] = {1, 2, 3, 64, 256, 512, 513, 1000, 4096};

/// The audio threads and the dragged knobs change these. The main thread alone changes the others,
/// so the test always knows what they must show.
constexpr uint32_t kAutomated[] = {kInputGain, kCutoff, kResonance, kMix};
constexpr uint32_t kKept[] = {kOversampling, kMode, kOutputGain};
constexpr ravok::Box kDraggedKnobs[] = {layout::kCutoffKnob, layout::kInputGainKnob,
                                        layout::kMixKnob};

/// Each editor has a quarter of the screen of its own, where the largest one fits, so that no
/// press meant for one lands on another.
constexpr int kCellWidth = support::XServer::kWidth / 2;
constexpr int kCellHeight = support::XServer::kHeight / 2;

unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::stoul(text) : fallback;
}

/// One instance as the main thread keeps it, with what its kept parameters must show.
struct Track {
    std::unique_ptr<host::Instance> instance;
    std::unique_ptr<RandomAudioThread> audio;
    std::unique_ptr<host::EditorWindow> window;
    int cell = 0;  ///< of the screen, while the window is open
    bool isEditorShown = false;
    std::map<uint32_t, Range> ranges;
    Texts kept;
    std::map<uint32_t, int> openGestures;
};

struct SavedState {
    host::Bytes bytes;
    Texts kept;
};

Texts keptBy(const host::Instance& instance) {
    Texts texts;
    for (const uint32_t id : kKept) texts.push_back(instance.text(id));
    return texts;
}

/// Damage of the kinds that files and hosts do.
host::Bytes damaged(host::Bytes state, Random& random) {
    switch (random() % 5) {
        case 0: state.resize(random() % state.size()); break;
        case 1: state[random() % state.size()] ^= 1U << (random() % 8); break;
        case 2: state.resize(state.size() + 1 + random() % 64, 0xA5); break;
        case 3:
            for (size_t i = 0; i < 4; ++i) state[i] = static_cast<uint8_t>(random());
            break;
        default:
            for (uint8_t& byte : state) byte = static_cast<uint8_t>(random());
    }
    return state;
}

/// How often the rarer things happened, so that a run shows what it tried.
struct Tally {
    int editorsOpened = 0;
    int destroyedWithEditorOpen = 0;
    int gesturesEnded = 0;
    int damagedStatesRefused = 0;
    int damagedStatesTaken = 0;
    int reloads = 0;
};

class Abuse {
public:
    explicit Abuse(Random::result_type seed) : random_(seed) {}

    ~Abuse() {
        releaseButton();
        while (!tracks_.empty()) removeTrack(tracks_.size() - 1, false);
    }

    Abuse(const Abuse&) = delete;
    Abuse& operator=(const Abuse&) = delete;

    const Tally& tally() const { return tally_; }

    /// One random step, then the checks that hold after any step.
    void step() {
        if (tracks_.empty()) {
            addTrack();
            return;
        }
        Track& track = tracks_[random_() % tracks_.size()];
        switch (random_() % 16) {
            case 0:
                if (tracks_.size() < kMaxInstances) {
                    addTrack();
                } else if (oneIn(4, random_)) {
                    removeTrack(&track - tracks_.data(), oneIn(2, random_));
                }
                break;
            case 1:
            case 2: oneIn(2, random_) ? reactivate(track) : dragKnob(track); break;
            case 3: saveState(track); break;
            case 4:
            case 5: loadGoodState(track); break;
            case 6:
            case 7: loadDamagedState(track); break;
            case 8:
            case 15: openOrCloseEditor(track); break;
            case 9: resizeEditor(track); break;
            case 10: hideAndShowEditor(track); break;
            case 11:
            case 12: dragKnob(track); break;
            case 13:
                releaseButton();
                std::this_thread::sleep_for(std::chrono::milliseconds(random_() % 10));
                break;
            default: oneIn(8, random_) ? reloadBinary() : loadFactoryPreset(track);
        }
        checkEveryTrack();
    }

private:
    void addTrack() {
        Track& track = tracks_.emplace_back();
        track.instance = std::make_unique<host::Instance>(*module_);
        track.ranges = rangesOf(*track.instance);
        track.kept = keptBy(*track.instance);
        start(track);
    }

    void start(Track& track) {
        const uint32_t maxFrames = anyOf(kBlockSizes, random_);
        ASSERT_TRUE(track.instance->activate(anyOf(kSampleRates, random_), maxFrames));
        track.audio = std::make_unique<RandomAudioThread>(*track.instance, track.ranges, kAutomated,
                                                          maxFrames, random_());
    }

    /// With `withEditorOpen`, as a host does that leaves the plug-in to close its own editor.
    void removeTrack(size_t index, bool withEditorOpen) {
        Track& track = tracks_[index];
        if (track.window && withEditorOpen) {
            track.window->outliveInstance();
            ++tally_.destroyedWithEditorOpen;
        } else {
            closeEditor(track);
        }
        track.audio.reset();
        track.instance.reset();
        track.window.reset();
        tracks_.erase(tracks_.begin() + static_cast<ptrdiff_t>(index));
    }

    /// At another sample rate and block size; meanwhile the main thread may set values itself.
    void reactivate(Track& track) {
        track.audio.reset();
        track.instance->deactivate();
        if (oneIn(2, random_)) {
            const uint32_t id = anyOf(kKept, random_);
            const Range range = track.ranges.at(id);
            track.instance->setValue(id,
                                     std::uniform_real_distribution(range.min, range.max)(random_));
            takeEdits(track);
            track.kept = keptBy(*track.instance);
        }
        start(track);
    }

    void saveState(Track& track) {
        if (saved_.size() == kMaxSavedStates) saved_.erase(saved_.begin());
        saved_.push_back({track.instance->saveState(), track.kept});
    }

    void loadGoodState(Track& track) {
        if (saved_.empty()) return saveState(track);
        const SavedState& state = saved_[random_() % saved_.size()];
        EXPECT_TRUE(track.instance->loadState(state.bytes));
        track.kept = state.kept;
    }

    /// A refused state changes nothing; an accepted one gives settings in range, which it keeps.
    void loadDamagedState(Track& track) {
        if (saved_.empty()) return saveState(track);
        const host::Bytes bytes = damaged(saved_[random_() % saved_.size()].bytes, random_);
        if (track.instance->loadState(bytes)) {
            track.kept = keptBy(*track.instance);
            ++tally_.damagedStatesTaken;
        } else {
            ++tally_.damagedStatesRefused;
        }
    }

    void loadFactoryPreset(Track& track) {
        EXPECT_TRUE(track.instance->loadPreset("0"));
        track.kept = {"WARM_x4", "no", "0.0 dB"};
    }

    /// An editor mostly stays open for a while, so that the user can use it.
    void openOrCloseEditor(Track& track) {
        if (track.window) {
            if (oneIn(3, random_)) closeEditor(track);
            return;
        }
        track.cell = freeCell();
        track.window = std::make_unique<host::EditorWindow>(*track.instance);
        ++tally_.editorsOpened;
        track.isEditorShown = true;

        const host::Size size = track.window->gui().size();
        xHost_.placeWindow(
            windowOf(track),
            ravok::Box::rectangle(track.cell % 2 * kCellWidth, track.cell / 2 * kCellHeight,
                                  static_cast<int32_t>(size.width),
                                  static_cast<int32_t>(size.height)));
        // The editor opens with a notice over the knobs, which the user mostly clicks away once
        // it shows.
        if (oneIn(4, random_)) return;
        EXPECT_TRUE(
            support::waitUntil([&] { return !xHost_.childrenOf(windowOf(track)).empty(); }));
        click(track, layout::kNotice);
    }

    int freeCell() const {
        for (int cell = 0;; ++cell) {
            if (std::ranges::none_of(tracks_, [cell](const Track& track) {
                    return track.window && track.cell == cell;
                })) {
                return cell;
            }
        }
    }

    /// Once the editor has gone, and the user has let go, every gesture that it began has ended.
    void closeEditor(Track& track) {
        if (!track.window) return;
        track.window.reset();
        releaseButton();
        if (track.audio) {
            track.audio->waitForBlock();
        } else {
            track.instance->flush();
        }
        takeEdits(track);
        for (const auto& [id, open] : track.openGestures) EXPECT_EQ(open, 0) << "parameter " << id;
    }

    void resizeEditor(Track& track) {
        if (!track.window) return;
        std::uniform_int_distribution<uint32_t> width(100, kCellWidth);
        std::uniform_int_distribution<uint32_t> height(100, kCellHeight);
        const host::Size wanted{width(random_), height(random_)};
        const std::optional<host::Size> fitting = track.window->gui().adjustSize(wanted);
        if (oneIn(2, random_)) {
            track.window->resize(wanted);
        } else if (fitting) {
            // A hidden editor has no window to resize.
            const bool isResized = track.window->gui().setSize(*fitting);
            EXPECT_TRUE(isResized || !track.isEditorShown);
        }
        // The editor takes the size when its window reports it; until then a press meant for one
        // knob could land on another widget of the old layout.
        if (!fitting || !track.isEditorShown) return;
        EXPECT_TRUE(support::waitUntil([&] {
            track.window->poll();
            return track.window->gui().size() == *fitting;
        }));
    }

    void hideAndShowEditor(Track& track) {
        if (!track.window) return;
        EXPECT_TRUE(track.window->gui().hide());
        track.isEditorShown = !oneIn(4, random_);
        if (track.isEditorShown) {
            EXPECT_TRUE(track.window->gui().show());
        }
    }

    /// Presses on a knob and moves; the button may stay down until a later step.
    void dragKnob(Track& track) {
        if (!track.window) return;
        const auto [x, y] = pressOn(track, anyOf(kDraggedKnobs, random_));
        for (int move = 0; move < 3; ++move) {
            xHost_.movePointer(windowOf(track), x, y + static_cast<int>(random_() % 200) - 100);
            track.window->poll();
        }
        if (oneIn(2, random_)) releaseButton();
    }

    void click(Track& track, const ravok::Box& box) {
        pressOn(track, box);
        releaseButton();
    }

    /// The middle of the box, at the editor's present scale.
    std::pair<int, int> pressOn(Track& track, const ravok::Box& box) {
        const double scale = track.window->gui().size().width / static_cast<double>(layout::kWidth);
        const auto x = static_cast<int>((box.minX + box.maxX) * scale / 2);
        const auto y = static_cast<int>((box.minY + box.maxY) * scale / 2);
        releaseButton();
        xHost_.movePointer(windowOf(track), x, y);
        xHost_.press();
        isButtonDown_ = true;
        return {x, y};
    }

    void releaseButton() {
        if (std::exchange(isButtonDown_, false)) xHost_.release();
    }

    /// Every instance ends, the binary leaves the process, and new instances get the old ones'
    /// settings back.
    void reloadBinary() {
        std::vector<SavedState> projects;
        for (Track& track : tracks_) projects.push_back({track.instance->saveState(), track.kept});
        while (!tracks_.empty()) removeTrack(tracks_.size() - 1, oneIn(2, random_));
        module_.reset();
        ++tally_.reloads;
        // Once an editor has been opened, the binary stays for the loss handler that it installed.
        EXPECT_EQ(host::Module::isLoaded(RAVOK_PLUGIN_FILE), tally_.editorsOpened > 0);
        module_.emplace(RAVOK_PLUGIN_FILE);
        for (const SavedState& project : projects) {
            addTrack();
            EXPECT_TRUE(tracks_.back().instance->loadState(project.bytes));
            tracks_.back().kept = project.kept;
        }
    }

    void takeEdits(Track& track) {
        for (const host::Edit& edit : track.instance->takeEdits()) {
            if (edit.kind == host::Edit::begin) {
                EXPECT_EQ(++track.openGestures[edit.id], 1) << "parameter " << edit.id;
            } else if (edit.kind == host::Edit::end) {
                EXPECT_EQ(--track.openGestures[edit.id], 0) << "parameter " << edit.id;
                ++tally_.gesturesEnded;
            } else {
                const Range range = track.ranges.at(edit.id);
                EXPECT_TRUE(edit.newValue >= range.min && edit.newValue <= range.max) << edit;
            }
        }
    }

    void checkEveryTrack() {
        EXPECT_TRUE(keepsTheHostsMode());
        for (Track& track : tracks_) {
            if (track.window) track.window->poll();
            takeEdits(track);
            EXPECT_EQ(keptBy(*track.instance), track.kept);
            for (const auto& [id, range] : track.ranges) {
                const double value = track.instance->value(id);
                EXPECT_TRUE(value >= range.min && value <= range.max) << id << ": " << value;
            }
        }
    }

    support::XWindow windowOf(const Track& track) const {
        return reinterpret_cast<support::XWindow>(track.window->id());
    }

    Random random_;
    Tally tally_;
    support::XHost xHost_;
    std::optional<host::Module> module_{RAVOK_PLUGIN_FILE};
    std::vector<Track> tracks_;
    std::vector<SavedState> saved_;
    bool isButtonDown_ = false;
};

TEST(Stress, TheBinaryOutlastsABusyWorkstation) {
    const unsigned long seed = fromEnvironment("RAVOK_STRESS_SEED", kDefaultSeed);
    const auto length =
        std::chrono::seconds(fromEnvironment("RAVOK_STRESS_SECONDS", kDefaultSeconds));
    SCOPED_TRACE("RAVOK_STRESS_SEED=" + std::to_string(seed));
    const support::XServer server;
    std::thread([] {}).join();  // A sanitizer may start a thread of its own with the first one.
    const size_t threads = support::threadCount();
    const size_t descriptors = support::descriptorCount();
    std::fesetround(kHostRounding);
    int editorsOpened = 0;
    {
        Abuse abuse(static_cast<Random::result_type>(seed));
        const auto end = std::chrono::steady_clock::now() + length;
        long round = 0;
        for (; std::chrono::steady_clock::now() < end && !testing::Test::HasFailure(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            abuse.step();
        }
        const Tally& tally = abuse.tally();
        std::printf(
            "%ld steps; %d editors opened, %d instances destroyed with theirs open, "
            "%d gestures; %d damaged states refused and %d taken; %d reloads\n",
            round, tally.editorsOpened, tally.destroyedWithEditorOpen, tally.gesturesEnded,
            tally.damagedStatesRefused, tally.damagedStatesTaken, tally.reloads);
        editorsOpened = tally.editorsOpened;
    }
    EXPECT_TRUE(keepsTheHostsMode());
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(host::Module::isLoaded(RAVOK_PLUGIN_FILE), editorsOpened > 0);
    EXPECT_TRUE(support::waitUntil([&] { return support::threadCount() == threads; }))
        << support::threadCount() << " threads, " << threads << " before";
    EXPECT_EQ(support::descriptorCount(), descriptors);
}

}  // namespace
}  // namespace plugin
