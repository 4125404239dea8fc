#pragma once

// The providers of the audio side: the audio library's client, the session,
// the engine, the output devices, tap tempo and the external-stop counter.

#include "core/playback/audio_device_service.h"
#include "core/playback/audio_engine.h"
#include "core/playback/audio_playback_session.h"
#include "core/playback/foreground_playback_service.h"
#include "core/playback/mixer_client.h"
#include "core/timing/tap_tempo_detector.h"

#include "async/clock.h"
#include "providers/container.h"
#include "providers/state_holder.h"

namespace zentrik {

// The client of the process's one mixer, playing through PortAudio. The
// container owns the mixer.
extern const zt::providers::Provider<MixerClient> mixerClientProvider;
extern const zt::providers::Provider<AudioPlaybackSession> audioPlaybackSessionProvider;
// The one audio engine: everything that sounds, and the shutdown, use it.
extern const zt::providers::Provider<IAudioEngine> audioEngineProvider;
// Chosen at the root. Desktop: the mixer's output devices; mobile: the system
// default alone.
extern const zt::providers::Provider<IAudioDeviceService> audioDeviceServiceProvider;
extern const zt::providers::Provider<ForegroundPlaybackService> foregroundPlaybackServiceProvider;
extern const zt::providers::Provider<TapTempoDetector> tapTempoDetectorProvider;
// Counts the times playback was stopped from outside (an interruption);
// starts at 0.
extern const zt::providers::Provider<zt::providers::StateHolder<int>> externalAudioStopCounterProvider;

}  // namespace zentrik
