/*
 * Defines how the metronome screen's controller and its tap tempo reset scheduler are built, with
 * their dependencies resolved through the Ref.
 */
#include "features/metronome/metronome_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

// Typed by the base, so the controller's provider does not name the timer-based implementation.
const Provider<TapTempoResetScheduler> tapTempoResetSchedulerProvider(
    "tapTempoResetSchedulerProvider",
    [](Ref &ref) { return std::make_shared<SystemTapTempoResetScheduler>(ref.read(timerFactoryProvider)); });

const Provider<MetronomeScreenController> metronomeScreenControllerProvider(
    "metronomeScreenControllerProvider", [](Ref &ref) {
        // C++ leaves the order of these reads open, so none may rely on another having run first.
        return std::make_shared<MetronomeScreenController>(
            ref.read(audioEngineProvider), ref.read(metronomeSettingsRepositoryProvider),
            ref.read(presetRepositoryProvider), ref.read(tapTempoDetectorProvider),
            ref.read(tapTempoResetSchedulerProvider));
    });

}  // namespace zentrik
