// The controller as the container builds it: one per container, over the
// engine, stores, detector and timers of their providers.

#include "features/metronome/metronome_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"

#include "support/fake_audio_engine.h"
#include "support/fake_clock.h"
#include "support/fake_settings_repositories.h"
#include "support/in_memory_preset_repository.h"

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

TEST(MetronomeProvidersTest, TheContainerBuildsOneControllerOverItsProviders) {
    // The fakes are declared before the container, so they are destroyed after it.
    FakeClock clock;
    TapTempoDetector detector(clock);
    FakeAudioEngine engine;
    FakeMetronomeSettingsRepository settings;
    InMemoryPresetRepository presets;
    // The same clock drives the detector and the timers, so advancing it moves tap times and the
    // reset together.
    zt::providers::Container container({
        audioEngineProvider.overrideWithInstance(engine),
        metronomeSettingsRepositoryProvider.overrideWithInstance(settings),
        presetRepositoryProvider.overrideWithInstance(presets),
        tapTempoDetectorProvider.overrideWithInstance(detector),
        timerFactoryProvider.overrideWithInstance(clock),
    });

    MetronomeScreenController &controller = container.read(metronomeScreenControllerProvider);
    // Comparing addresses proves that a second read returns the same controller and does not build
    // another.
    EXPECT_EQ(&container.read(metronomeScreenControllerProvider), &controller);
    EXPECT_EQ(controller.state(), MetronomeScreenState::initial());

    controller.setBpm(99);
    ASSERT_EQ(settings.saveRequests().size(), 1u);
    EXPECT_EQ(settings.saveRequests()[0].bpm(), 99);

    // The tap has to reach the detector given above, and its reset has to run on the fake clock:
    // after 4 s the count is back at 0.
    controller.tapTempo();
    EXPECT_EQ(detector.tapCount(), 1);
    clock.advance(4s);
    EXPECT_EQ(controller.state().tapTempoTapCount(), 0);
    // Ends the controller's life while the objects it works on still exist.
    container.dispose();
}

}  // namespace
}  // namespace zentrik::testing
