/*
 * Prepares the audio engine in steps that may suspend, then runs the click engine, whose pulses
 * pass through ClickOutput to the scheduled clicks of the selected sound set. Each start takes a
 * new _generation number and compares it after waiting; stop() changes the number, which is how it
 * cancels a start that is still suspended.
 */
#include "features/live/live_metronome_transport.h"

#include "core/errors.h"
#include "core/playback/audio_engine_config.h"

namespace zentrik {

std::int64_t AudioEngineLiveMetronomeTransport::OutputRunClock::sampleRate() const {
    return AudioEngineConfig().sampleRate;
}

void AudioEngineLiveMetronomeTransport::ClickOutput::playHighBeat(std::int64_t frame) {
    _clicks->playClick(AccentLevel::high, frame);
}
void AudioEngineLiveMetronomeTransport::ClickOutput::playNormalBeat(std::int64_t frame) {
    _clicks->playClick(AccentLevel::normal, frame);
}
void AudioEngineLiveMetronomeTransport::ClickOutput::playLowBeat(std::int64_t frame) {
    _clicks->playClick(AccentLevel::low, frame);
}
void AudioEngineLiveMetronomeTransport::ClickOutput::playSubdivisionPulse(std::int64_t frame) {
    _clicks->playSubdivisionClick(frame);
}
void AudioEngineLiveMetronomeTransport::ClickOutput::cancelPendingPulses() {
    _clicks->cancelPending();
}

// _runClock and _output are declared before _clickEngine, so they exist when it is built and are
// destroyed after it.
AudioEngineLiveMetronomeTransport::AudioEngineLiveMetronomeTransport(
    IAudioEngine &engine, std::unique_ptr<MetronomeScheduler> scheduler, std::chrono::microseconds lookahead)
    : _engine(engine), _runClock(engine), _clickEngine(_output, _runClock, std::move(scheduler), lookahead) {}

AudioEngineLiveMetronomeTransport::~AudioEngineLiveMetronomeTransport() = default;

QCoro::Task<void> AudioEngineLiveMetronomeTransport::start(
    LiveMetronomeTransportConfig config, TickHandler onTick,
    std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) {
    if (_clickEngine.isRunning() || _starting)
        throw StateError("Live metronome transport is already running.");
    const std::uint64_t generation = ++_generation;
    _starting = true;
    // Clears _starting on every exit, exceptions included, but only while this start is the
    // latest. A start that was overtaken must not clear the flag of a newer one.
    struct StartingMark {
        AudioEngineLiveMetronomeTransport &transport;
        std::uint64_t generation;
        ~StartingMark() {
            if (transport._generation == generation) transport._starting = false;
        }
    } mark{*this, generation};

    if (!_initializedEngine) {
        co_await _engine.initialize();
        // Set only after initialize() has completed, so a start that failed there tries again next
        // time.
        _initializedEngine = true;
    }
    if (generation != _generation) co_return;
    if (!_engine.isInitialized()) throw StateError("Audio engine is not available. Cannot start playback.");
    auto pending = _engine.loadClickSoundSet(config.clickSoundSet);
    co_await std::move(pending);
    if (generation != _generation) co_return;
    _engine.selectClickSoundSet(config.clickSoundSet);
    _engine.setMasterVolume(static_cast<double>(config.masterVolumePercent) / 100.0);
    // Must come before the click engine starts, since ClickOutput dereferences its clicks on each
    // pulse.
    _output.use(_engine.scheduledClicks());
    _starting = false;
    _clickEngine.start(config.clickConfig(), std::move(beatmapSequence), std::move(onTick));
}

void AudioEngineLiveMetronomeTransport::stop() {
    ++_generation;
    // Lets a new start begin at once, without waiting for the cancelled one to resume and finish.
    _starting = false;
    if (_clickEngine.isRunning()) _clickEngine.stop();
}

QCoro::Task<void> AudioEngineLiveMetronomeTransport::stopAllAudio() {
    stop();
    co_await _engine.stop();
}

}  // namespace zentrik
