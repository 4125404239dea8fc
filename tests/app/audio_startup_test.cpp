/*
 * Checks the order and the failure rules of the audio start-up: the engine is initialized first,
 * then the mixer settings are loaded and applied, and then the given continuation runs. The
 * continuation here records how many engine calls and mixer loads came before it, so one string in
 * steps proves the order. The fakes' gates hold or fail a single step, which shows that an engine
 * failure stops everything while a failed mixer load does not.
 */
#include "app/audio_startup.h"
#include "core/errors.h"
#include "support/fake_audio_engine.h"
#include "support/fake_settings_repositories.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace zentrik::testing;

struct StartupFixture : ::testing::Test {
    FakeAudioEngine engine;
    FakeMixerSettingsRepository mixerStore;
    AudioMixerController mixer{mixerStore, engine};
    std::vector<std::string> steps;

    QCoro::Task<void> start() {
        return runAudioStartup(engine, mixer, [this]() -> QCoro::Task<void> {
            steps.push_back("metronome after " + std::to_string(engine.calls().size()) + " engine calls, " +
                            std::to_string(mixerStore.loadCount()) + " mixer load");
            co_return;
        });
    }
};

using AudioStartupTest = StartupFixture;

TEST_F(AudioStartupTest, EngineThenMixerThenMetronome) {
    // Holding the load lets the test look at the start-up halfway: the task runs as far as it can
    // when start() is called, before runTask.
    mixerStore.gate("load").hold();
    auto startup = start();
    EXPECT_EQ(engine.operations(), std::vector<std::string>{"initialize"});
    EXPECT_EQ(mixerStore.loadCount(), 1);
    EXPECT_TRUE(steps.empty());
    mixerStore.gate("load").release();
    runTask(std::move(startup));
    // initialize and the four click volumes of the mixer came first.
    EXPECT_EQ(steps, std::vector<std::string>{"metronome after 5 engine calls, 1 mixer load"});
}

TEST_F(AudioStartupTest, AnEngineFailureEndsTheStartUpBeforeAnyLoad) {
    LogCapture log;
    engine.gate("initialize").failWith(StateError("Device unavailable"));
    EXPECT_THROW(runTask(start()), StateError);
    EXPECT_EQ(mixerStore.loadCount(), 0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"SEVERE [AudioInit] Audio engine initialization failed.\n"
                                                    "  Error: Bad state: Device unavailable"});
}

TEST_F(AudioStartupTest, AMixerLoadFailureStillStartsTheApplication) {
    mixerStore.gate("load").failWith(FormatError("bad"));
    // No throw here: the format error ends inside the start-up, and the mixer keeps its initial
    // state.
    runTask(start());
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(mixer.state(), AudioMixerState::initial());
}

}  // namespace
}  // namespace zentrik
