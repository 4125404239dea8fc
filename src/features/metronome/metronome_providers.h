#pragma once

// The providers of the free metronome: its screen controller, one per process,
// the scheduler of its tap-tempo reset, and the list of stored presets.

#include "features/metronome/metronome_preset_list.h"
#include "features/metronome/metronome_screen_controller.h"
#include "features/metronome/tap_tempo_reset_scheduler.h"

#include "providers/container.h"

namespace zentrik {

// One-shot timers on the UI event loop.
extern const zt::providers::Provider<TapTempoResetScheduler> tapTempoResetSchedulerProvider;
// Starts with the initial settings; the start-up loads the stored ones.
extern const zt::providers::Provider<MetronomeScreenController> metronomeScreenControllerProvider;
// The stored presets, watched from the preset store for the life of the process.
extern const zt::providers::Provider<MetronomePresetList> metronomePresetListProvider;

}  // namespace zentrik
