/*
 * Builds the live screen controller together with what it depends on and publishes it through a
 * provider. Two adapters put the metronome and mixer controllers behind the interfaces the live
 * controller takes, and read through on each call, so they cache nothing. One wiring object owns
 * the adapters, the controller and the subscription to external stops; the provider hands out a
 * pointer to the controller that keeps that whole object alive.
 */
#include "app/live_controller_providers.h"

#include "app/app_root_providers.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"
#include "features/live/live_providers.h"
#include "features/metronome/metronome_providers.h"

#include "async/clock.h"

namespace zentrik {

using zt::providers::Provider;
using zt::providers::Ref;

namespace {

class MetronomeControllerSettings final : public MetronomeSettingsSource {
public:
    // Only the reference is kept, so the metronome controller must outlive this adapter.
    explicit MetronomeControllerSettings(const MetronomeScreenController &controller)
        : _controller(controller) {}
    MetronomeScreenState metronomeState() const override { return _controller.state(); }
    std::optional<IntervalSettings> effectiveIntervalSettings() const override {
        return _controller.effectiveIntervalSettings();
    }

private:
    const MetronomeScreenController &_controller;
};

class MixerControllerFactors final : public MixerVolumeFactors {
public:
    explicit MixerControllerFactors(const AudioMixerController &controller) : _controller(controller) {}
    double songVolumeFactor() const override { return _controller.songVolumeFactor(); }
    double cueVolumeFactor() const override { return _controller.cueVolumeFactor(); }
    double transitionVolumeFactor() const override { return _controller.transitionVolumeFactor(); }

private:
    const AudioMixerController &_controller;
};

// The controller with the adapters it reads and its subscription, destroyed
// together (the subscription first).
struct LiveControllerWiring {
    explicit LiveControllerWiring(Ref &ref)
        : metronome(ref.read(metronomeScreenControllerProvider)),
          mixer(ref.read(audioMixerControllerProvider)),
          controller({.context = ref.read(liveViewContextProvider),
                      .transport = ref.read(liveMetronomeTransportProvider),
                      .engine = ref.read(audioEngineProvider),
                      .planLoader = ref.read(livePlaybackPlanLoaderProvider),
                      .songs = ref.read(songRepositoryProvider),
                      .pathRepair = ref.read(linkedAudioPathRepairServiceProvider),
                      .foreground = ref.read(foregroundPlaybackServiceProvider),
                      .metronome = metronome,
                      .mixer = mixer,
                      .clock = zt::async::steadyClock(),
                      .timers = ref.read(timerFactoryProvider)}),
          externalStops(ref.read(externalAudioStopCounterProvider).listen([this](const int &) {
              // The counter's value is ignored: a notification alone means a stop. The captured
              // this stays valid because make_shared builds the wiring in place and it is not
              // moved afterwards.
              controller.handleExternalAudioStop();
          })) {}

    // The order of these members matters: the adapters must exist before the controller is given
    // them, and the subscription must end before the controller its callback uses.
    MetronomeControllerSettings metronome;
    MixerControllerFactors mixer;
    LiveScreenController controller;
    zt::providers::Subscription externalStops;
};

}  // namespace

const Provider<LiveScreenController> liveScreenControllerProvider(
    "liveScreenControllerProvider", [](Ref &ref) {
        auto wiring = std::make_shared<LiveControllerWiring>(ref);
        // Captures a plain pointer, so the hook does not itself keep the wiring alive.
        ref.onDispose([controller = &wiring->controller] { controller->releaseAudio(); });
        // The aliasing constructor points at the controller but shares ownership of the wiring, so
        // the adapters and the subscription last until the final copy goes.
        return std::shared_ptr<LiveScreenController>(wiring, &wiring->controller);
    });

}  // namespace zentrik
