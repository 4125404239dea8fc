#include "features/metronome/metronome_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

namespace {

// The controller with the scheduler of its resets, which it outlives in no case.
struct MetronomeScreen {
    MetronomeScreen(Ref &ref)
        : controller(ref.read(audioEngineProvider), ref.read(metronomeSettingsRepositoryProvider),
                     ref.read(presetRepositoryProvider), ref.read(tapTempoDetectorProvider), resets) {}

    zt::async::QtTimerFactory timers;
    SystemTapTempoResetScheduler resets{timers};
    MetronomeScreenController controller;
};

}  // namespace

const Provider<MetronomeScreenController> metronomeScreenControllerProvider(
    "metronomeScreenControllerProvider", [](Ref &ref) {
        auto screen = std::make_shared<MetronomeScreen>(ref);
        return std::shared_ptr<MetronomeScreenController>(screen, &screen->controller);
    });

}  // namespace zentrik
