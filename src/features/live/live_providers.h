#pragma once

// The providers of live playback that need nothing outside the live feature
// and the core: the live-view context, the active editor holders, the plan
// loader and the click transport. The controller itself is wired on the
// application side, which adapts the metronome and mixer controllers to the
// interfaces it reads.

#include "features/live/live_metronome_transport.h"
#include "features/live/live_playback_plan_loader.h"
#include "features/live/live_view_context.h"

#include "providers/container.h"

namespace zentrik {

// Initially the metronome context; kept for the life of the process.
extern const zt::providers::Provider<LiveViewContextNotifier> liveViewContextProvider;
// The song and the setlist open in their editors, initially none.
extern const zt::providers::Provider<ActiveEditorSongHolder> activeEditorSongProvider;
extern const zt::providers::Provider<ActiveEditorSetlistHolder> activeEditorSetlistProvider;
extern const zt::providers::Provider<LivePlaybackPlanLoader> livePlaybackPlanLoaderProvider;
// The click over the audio engine, on the output's frames.
extern const zt::providers::Provider<LiveMetronomeTransport> liveMetronomeTransportProvider;

}  // namespace zentrik
