#pragma once

// The provider of the metronome screen controller.

#include "features/metronome/metronome_screen_controller.h"

#include "providers/container.h"

namespace zentrik {

// Over the audio engine, the metronome settings store, the presets and the
// tap-tempo detector; its tap-tempo resets run on the UI event loop.
extern const zt::providers::Provider<MetronomeScreenController> metronomeScreenControllerProvider;

}  // namespace zentrik
