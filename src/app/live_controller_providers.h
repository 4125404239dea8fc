#pragma once

// The live screen controller, wired on the application side: it reads the
// metronome settings and the mixer volumes through adapters over their
// controllers, and follows the external-stop counter.

#include "features/live/live_screen_controller.h"

#include "providers/container.h"

namespace zentrik {

// Kept for the life of the process; on disposal it releases a prepared
// backing track and silences all audio.
extern const zt::providers::Provider<LiveScreenController> liveScreenControllerProvider;

}  // namespace zentrik
