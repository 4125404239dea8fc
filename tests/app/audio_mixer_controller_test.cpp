/*
 * Checks how AudioMixerController carries a volume change to its three targets: the engine, its
 * own state and the settings store. The fakes record engine calls and save requests, and the
 * store's gates hold or fail a load or save. Metronome changes go to the engine as click channel
 * volumes, while the other three volumes are only kept as state and offered as factors. Saves form
 * a chain in which one begins after the one before it has ended, even by failing.
 */
#include "app/audio_mixer_controller.h"
#include "core/errors.h"
#include "support/fake_audio_engine.h"
#include "support/fake_settings_repositories.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentrik {
namespace {

using testing::AudioEngineCall;
using testing::FakeAudioEngine;
using testing::FakeMixerSettingsRepository;
using testing::LogCapture;
using testing::runTask;

// The calls one metronome change must make, in this order; volumes are compared as the text the
// fake records, so "1.0" and "1" would differ.
std::vector<AudioEngineCall> clickVolumeCalls(const std::string &volume) {
    std::vector<AudioEngineCall> calls;
    for (const char *variant : {"accentHigh", "accentLow", "normal", "subdivision"})
        calls.push_back({"setClickChannelVolume", {variant, volume}});
    return calls;
}

// Keeps the order metronome, song, cue, transition, which the expected values below rely on.
AudioMixerState mixerState(std::int64_t metronome, std::int64_t song, std::int64_t cue,
                           std::int64_t transition) {
    return AudioMixerState({metronome, song, cue, transition});
}

struct MixerFixture : ::testing::Test {
    FakeAudioEngine engine;
    FakeMixerSettingsRepository store;
    // Declared after the store and the engine, since it is constructed with both and must be
    // destroyed before them.
    AudioMixerController mixer{store, engine};
};

using AudioMixerControllerTest = MixerFixture;

TEST_F(AudioMixerControllerTest, SettersKeepPercentagesWithin0To100) {
    struct Case {
        const char *name;
        std::function<void(AudioMixerController &, qint64)> set;
        qint64 given;
        AudioMixerState expected;
    };
    // Each case sets one volume and leaves the others at the default 80. Values outside the range
    // go to the nearer end: -5 becomes 0 and 150 becomes 100, while 55 stays.
    const Case cases[] = {
        {"cue -5", &AudioMixerController::setCueVolumePercent, -5, mixerState(80, 80, 0, 80)},
        {"song 150", &AudioMixerController::setSongVolumePercent, 150, mixerState(80, 100, 80, 80)},
        {"transition 100", &AudioMixerController::setTransitionVolumePercent, 100,
         mixerState(80, 80, 80, 100)},
        {"metronome -1", &AudioMixerController::setMetronomeVolumePercent, -1, mixerState(0, 80, 80, 80)},
        {"metronome 101", &AudioMixerController::setMetronomeVolumePercent, 101, mixerState(100, 80, 80, 80)},
        {"song 55", &AudioMixerController::setSongVolumePercent, 55, mixerState(80, 55, 80, 80)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeAudioEngine engine;
        FakeMixerSettingsRepository store;
        AudioMixerController mixer(store, engine);
        // A pointer to a member function held in std::function takes the object as its first
        // argument.
        c.set(mixer, c.given);
        EXPECT_EQ(mixer.state(), c.expected);
        // With no gate held, the save has finished by the time the setter returns, so the store
        // can be checked at once.
        EXPECT_EQ(store.stored(), c.expected);
    }
}

TEST_F(AudioMixerControllerTest, MetronomeVolumeReachesEveryClickVariantBeforeTheStateChanges) {
    std::size_t engineCallsAtChange = 0;
    // Notes how many engine calls had been made when the signal came: 4 means all click variants
    // were set first, 0 would mean the state changed before the engine.
    QObject::connect(&mixer, &AudioMixerController::stateChanged,
                     [&] { engineCallsAtChange = engine.calls().size(); });
    mixer.setMetronomeVolumePercent(0);
    EXPECT_EQ(engine.calls(), clickVolumeCalls("0.0"));
    EXPECT_EQ(engineCallsAtChange, 4u);
    engine.clearCalls();
    mixer.setMetronomeVolumePercent(100);
    EXPECT_EQ(engine.calls(), clickVolumeCalls("1.0"));
}

TEST_F(AudioMixerControllerTest, OtherVolumesLeaveTheEngineAlone) {
    mixer.setSongVolumePercent(10);
    mixer.setCueVolumePercent(20);
    mixer.setTransitionVolumePercent(30);
    EXPECT_TRUE(engine.calls().empty());
    // A factor is the percentage divided by 100, so 10 gives 0.1.
    EXPECT_DOUBLE_EQ(mixer.songVolumeFactor(), 0.1);
    EXPECT_DOUBLE_EQ(mixer.cueVolumeFactor(), 0.2);
    EXPECT_DOUBLE_EQ(mixer.transitionVolumeFactor(), 0.3);
}

TEST_F(AudioMixerControllerTest, SavesRunOneAfterAnotherInCallOrder) {
    // The gate stays held after a release, which lets one save through; three saves therefore need
    // three releases.
    store.gate("save").hold();
    mixer.setSongVolumePercent(10);
    mixer.setCueVolumePercent(20);
    mixer.setTransitionVolumePercent(30);
    // The second save starts only once the first has finished.
    EXPECT_EQ(store.saveRequests(), std::vector{mixerState(80, 10, 80, 80)});
    store.gate("save").release();
    EXPECT_EQ(store.saveRequests().size(), 2u);
    store.gate("save").release();
    store.gate("save").release();
    // Each save carries the state as it was when its setter ran, so the second holds cue 20 but
    // still transition 80.
    EXPECT_EQ(store.saveRequests(), (std::vector{mixerState(80, 10, 80, 80), mixerState(80, 10, 20, 80),
                                                 mixerState(80, 10, 20, 30)}));
    EXPECT_EQ(store.stored(), mixerState(80, 10, 20, 30));
}

TEST_F(AudioMixerControllerTest, AFailedSaveIsLoggedAndTheChainGoesOn) {
    LogCapture log;
    store.gate("save").hold();
    mixer.setSongVolumePercent(10);
    mixer.setCueVolumePercent(20);
    // Ends the first save with an error; the release after it lets the second one finish.
    store.gate("save").fail(StateError("disk full"));
    store.gate("save").release();
    EXPECT_EQ(mixer.state(), mixerState(80, 10, 20, 80));
    // Song 10 is stored although its own save failed, because the second save wrote the whole
    // state.
    EXPECT_EQ(store.stored(), mixerState(80, 10, 20, 80));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"WARNING [AudioMixerController] Failed to persist mixer settings.\n"
                                       "  Error: Bad state: disk full"});
}

TEST_F(AudioMixerControllerTest, LoadTakesStoredValuesAsStored) {
    store.setStored(mixerState(150, 150, 30, 40));
    runTask(mixer.loadPersistedSettings());
    // Loading does not limit values as the setters do: 150 stays in the state and gives a song
    // factor of 1.5. Only the metronome volume sent to the engine is capped, at 1.0.
    EXPECT_EQ(mixer.state(), mixerState(150, 150, 30, 40));
    EXPECT_DOUBLE_EQ(mixer.songVolumeFactor(), 1.5);
    EXPECT_EQ(engine.calls(), clickVolumeCalls("1.0"));
}

TEST_F(AudioMixerControllerTest, ALoadFailureKeepsTheDefaultsAndStillSetsTheEngine) {
    LogCapture log;
    store.gate("load").failWith(FormatError("mixer.songVolumePercent is not an integer"));
    runTask(mixer.loadPersistedSettings());
    EXPECT_EQ(mixer.state(), AudioMixerState::initial());
    // The default metronome volume of 80 percent is sent even though nothing could be loaded, so
    // the engine and the state agree.
    EXPECT_EQ(engine.calls(), clickVolumeCalls("0.8"));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "WARNING [AudioMixerController] Failed to load persisted mixer settings. Using "
                  "defaults.\n  Error: Format error: mixer.songVolumePercent is not an integer"});
}

}  // namespace
}  // namespace zentrik
