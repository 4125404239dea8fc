/*
 * Defines the shared objects of live playback as lazily readable providers. The context notifier
 * and the two editor holders are built from nothing, while the plan loader and the click transport
 * pull the song repository and the audio engine from the container in their factories.
 */
#include "features/live/live_providers.h"

#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

const Provider<LiveViewContextNotifier> liveViewContextProvider("liveViewContextProvider", [](Ref &) {
    return std::make_shared<LiveViewContextNotifier>();
});

const Provider<ActiveEditorSongHolder> activeEditorSongProvider("activeEditorSongProvider", [](Ref &) {
    return std::make_shared<ActiveEditorSongHolder>();
});

const Provider<ActiveEditorSetlistHolder> activeEditorSetlistProvider(
    "activeEditorSetlistProvider", [](Ref &) { return std::make_shared<ActiveEditorSetlistHolder>(); });

// The loader keeps the repository by reference, so the repository must outlive it.
const Provider<LivePlaybackPlanLoader> livePlaybackPlanLoaderProvider(
    "livePlaybackPlanLoaderProvider",
    [](Ref &ref) { return std::make_shared<LivePlaybackPlanLoader>(ref.read(songRepositoryProvider)); });

const Provider<LiveMetronomeTransport> liveMetronomeTransportProvider(
    "liveMetronomeTransportProvider", [](Ref &ref) {
        return std::make_shared<AudioEngineLiveMetronomeTransport>(ref.read(audioEngineProvider));
    });

}  // namespace zentrik
