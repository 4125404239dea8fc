#include "core/providers/audio_providers.h"

#include "core/audio/soloud_audio_device_service.h"
#include "core/audio/soloud_audio_engine.h"
#include "core/audio/system_audio_playback_session.h"
#include "core/audio/system_soloud_client.h"
#include "core/providers/app_providers.h"

#include "async/clock.h"
#include "mixer/mixer.h"
#include "mixer/portaudio_output.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;
using zt::providers::unowned;

namespace {

// The mixer, the audio system it plays on and the client over both, owned
// together.
struct ProcessAudio {
    zt::mixer::Mixer mixer{zt::async::steadyClock()};
    zt::mixer::PortAudioBackend outputs;
    SystemSoLoudClient client{mixer, outputs};
};

}  // namespace

const Provider<SoLoudClient> mixerClientProvider("mixerClientProvider", [](Ref &) {
    auto audio = std::make_shared<ProcessAudio>();
    return std::shared_ptr<SoLoudClient>(audio, &audio->client);
});

const Provider<AudioPlaybackSession> audioPlaybackSessionProvider("audioPlaybackSessionProvider", [](Ref &) {
    return std::make_shared<SystemAudioPlaybackSession>();
});

const Provider<IAudioEngine> audioEngineProvider("audioEngineProvider", [](Ref &ref) {
    // The container owns client and session, and destroys the engine first.
    return std::make_shared<SoLoudAudioEngine>(unowned(ref.read(mixerClientProvider)),
                                               unowned(ref.read(audioPlaybackSessionProvider)));
});

const Provider<IAudioDeviceService> audioDeviceServiceProvider(
    "audioDeviceServiceProvider", [](Ref &ref) -> std::shared_ptr<IAudioDeviceService> {
        if (!isDesktop(ref.read(appVariantProvider))) return std::make_shared<StubAudioDeviceService>();
        return std::make_shared<SoLoudAudioDeviceService>(unowned(ref.read(mixerClientProvider)),
                                                          ref.read(audioEngineProvider));
    });

const Provider<ForegroundPlaybackService> foregroundPlaybackServiceProvider(
    "foregroundPlaybackServiceProvider",
    [](Ref &) { return std::make_shared<PlatformForegroundPlaybackService>(); });

const Provider<TapTempoDetector> tapTempoDetectorProvider("tapTempoDetectorProvider", [](Ref &) {
    return std::make_shared<TapTempoDetector>(zt::async::steadyClock());
});

const Provider<zt::providers::StateHolder<int>> externalAudioStopCounterProvider(
    "externalAudioStopCounterProvider",
    [](Ref &) { return std::make_shared<zt::providers::StateHolder<int>>(0); });

}  // namespace zentrik
