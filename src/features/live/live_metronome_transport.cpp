#include "features/live/live_metronome_transport.h"

#include "core/errors.h"
#include "core/metronome/metronome_run_clock.h"

namespace zentrik {

void AudioEngineLiveMetronomeTransport::ClickOutput::playHighBeat(std::chrono::microseconds lateness) {
    _engine.playClick(AccentLevel::high, lateness);
}
void AudioEngineLiveMetronomeTransport::ClickOutput::playNormalBeat(std::chrono::microseconds lateness) {
    _engine.playClick(AccentLevel::normal, lateness);
}
void AudioEngineLiveMetronomeTransport::ClickOutput::playLowBeat(std::chrono::microseconds lateness) {
    _engine.playClick(AccentLevel::low, lateness);
}
void AudioEngineLiveMetronomeTransport::ClickOutput::playSubdivisionPulse(
    std::chrono::microseconds lateness) {
    _engine.playSubdivisionClick(lateness);
}

AudioEngineLiveMetronomeTransport::AudioEngineLiveMetronomeTransport(
    IAudioEngine &engine, const zt::async::Clock &runClock, std::unique_ptr<MetronomeScheduler> scheduler)
    : _engine(engine),
      _output(engine),
      _clickEngine(_output, std::move(scheduler), std::make_unique<StopwatchMetronomeRunClock>(runClock)) {}

AudioEngineLiveMetronomeTransport::~AudioEngineLiveMetronomeTransport() = default;

QCoro::Task<void> AudioEngineLiveMetronomeTransport::start(
    LiveMetronomeTransportConfig config, TickHandler onTick,
    std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) {
    if (_clickEngine.isRunning() || _starting)
        throw StateError("Live metronome transport is already running.");
    const std::uint64_t generation = ++_generation;
    _starting = true;
    struct StartingMark {
        AudioEngineLiveMetronomeTransport &transport;
        std::uint64_t generation;
        ~StartingMark() {
            if (transport._generation == generation) transport._starting = false;
        }
    } mark{*this, generation};

    if (!_initializedEngine) {
        co_await _engine.initialize();
        _initializedEngine = true;
    }
    if (generation != _generation) co_return;
    if (!_engine.isInitialized()) throw StateError("Audio engine is not available. Cannot start playback.");
    auto pending = _engine.loadClickSoundSet(config.clickSoundSet);
    co_await std::move(pending);
    if (generation != _generation) co_return;
    _engine.selectClickSoundSet(config.clickSoundSet);
    _engine.setMasterVolume(static_cast<double>(config.masterVolumePercent) / 100.0);
    _starting = false;
    _clickEngine.start(config.clickConfig(), std::move(beatmapSequence), std::move(onTick));
}

void AudioEngineLiveMetronomeTransport::stop() {
    ++_generation;
    _starting = false;
    if (_clickEngine.isRunning()) _clickEngine.stop();
}

QCoro::Task<void> AudioEngineLiveMetronomeTransport::stopAllAudio() {
    stop();
    co_await _engine.stop();
}

}  // namespace zentrik
