#pragma once

// The providers of the free metronome: its screen controller, one per process,
// and the scheduler of its tap-tempo reset.

#include "features/metronome/metronome_screen_controller.h"
#include "features/metronome/tap_tempo_reset_scheduler.h"

#include "providers/container.h"

namespace zentrik {

// One-shot timers on the UI event loop.
extern const zt::providers::Provider<TapTempoResetScheduler> tapTempoResetSchedulerProvider;
// Starts with the initial settings; the start-up loads the stored ones.
extern const zt::providers::Provider<MetronomeScreenController> metronomeScreenControllerProvider;

}  // namespace zentrik
