#include "core/providers/audio_providers.h"

#include "core/playback/espeak_speech_service.h"
#include "core/playback/mixer_audio_engine.h"
#include "core/playback/system_audio_playback_session.h"
#include "core/playback/system_mixer_client.h"
#include "core/playback/system_text_to_speech_client.h"
#include "core/providers/app_providers.h"
#include "core/providers/chosen_at_root.h"

#include "async/clock.h"
#include "mixer/dropout_reporter.h"
#include "mixer/mixer.h"
#include "mixer/portaudio_output.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;
using zt::providers::unowned;

namespace {

// The mixer, the audio system it plays on, the client over both and the
// reporter that logs the device's dropouts and the sounds started late,
// owned together.
struct ProcessAudio {
    explicit ProcessAudio(zt::async::TimerFactory &timers)
        : dropouts(mixer, timers, zt::async::steadyClock()) {}

    zt::mixer::Mixer mixer{zt::async::steadyClock()};
    zt::mixer::PortAudioBackend outputs;
    SystemMixerClient client{mixer, outputs};
    zt::mixer::DropoutReporter dropouts;
};

// Kept private: the rest of the application reaches the mixer through its
// client.
const Provider<ProcessAudio> processAudioProvider("processAudioProvider", [](Ref &ref) {
    return std::make_shared<ProcessAudio>(ref.read(timerFactoryProvider));
});

}  // namespace

const Provider<MixerClient> mixerClientProvider("mixerClientProvider", [](Ref &ref) {
    return unowned<MixerClient>(ref.read(processAudioProvider).client);
});

const Provider<AudioPlaybackSession> audioPlaybackSessionProvider("audioPlaybackSessionProvider", [](Ref &) {
    return std::make_shared<SystemAudioPlaybackSession>();
});

const Provider<IAudioEngine> audioEngineProvider("audioEngineProvider", [](Ref &ref) {
    // The container owns client, session and timers, and destroys the engine
    // first; the engine owns its speech.
    MixerClient &client = ref.read(mixerClientProvider);
    auto speech = std::make_unique<SystemTextToSpeechClient>(
        std::make_unique<EspeakSpeechService>(client, ref.read(timerFactoryProvider)));
    return std::make_shared<MixerAudioEngine>(
        unowned(client), unowned(ref.read(audioPlaybackSessionProvider)), std::move(speech));
});

const Provider<IAudioDeviceService> audioDeviceServiceProvider(
    "audioDeviceServiceProvider", chosenAtRoot<IAudioDeviceService>("audioDeviceServiceProvider"));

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
