#pragma once

// The live screen's only path to the click: starts and stops one click engine
// and prepares the audio engine (initialised, click sound set loaded and
// selected, master volume set) before every start.

#include "async/clock.h"
#include "core/domain/click_sound_set.h"
#include "core/metronome/metronome_click_engine.h"
#include "core/playback/audio_engine.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zentrik {

struct LiveMetronomeTransportConfig {
    // The first bar.
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    Subdivision subdivision;
    std::vector<AccentLevel> accentPattern;
    // From the metronome settings in every live mode.
    ClickSoundSet clickSoundSet;
    std::int64_t masterVolumePercent;

    MetronomeClickEngineConfig clickConfig() const {
        return {bpm, beatsPerBar, beatUnit, subdivision, accentPattern};
    }
};

class LiveMetronomeTransport {
public:
    using TickHandler = MetronomeClickEngine::TickCallback;
    virtual ~LiveMetronomeTransport() = default;

    // Prepares the engine, then starts the click; the first pulse sounds and
    // its tick is reported before the task completes. StateError "Live
    // metronome transport is already running." while running. A stop() while
    // the start still waits for the engine cancels it: the click never starts
    // and the task completes without error.
    virtual QCoro::Task<void> start(
        LiveMetronomeTransportConfig config, TickHandler onTick,
        std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) = 0;
    // Stops the click (and a pending start); other sounds go on.
    virtual void stop() = 0;
    // stop(), then silences every voice of the engine and speech.
    virtual QCoro::Task<void> stopAllAudio() = 0;
    virtual bool isRunning() const = 0;
    // From a tick of a bar's first pulse: that pulse becomes bar 1 of `config`,
    // which plays on from the next pulse on the same grid.
    virtual void continueWith(const MetronomeClickEngineConfig &config) = 0;
    // During a tick: how long after its grid point the pulse is now (for
    // sounds started on it).
    virtual std::chrono::microseconds currentPulseLateness() const = 0;
};

// The transport over the audio engine. The click engine's run clock reads
// `runClock`: in the application the audio output's sample clock, so that
// clicks and backing tracks share one time base.
class AudioEngineLiveMetronomeTransport final : public LiveMetronomeTransport {
public:
    AudioEngineLiveMetronomeTransport(IAudioEngine &engine, const zt::async::Clock &runClock,
                                      std::unique_ptr<MetronomeScheduler> scheduler = nullptr);
    ~AudioEngineLiveMetronomeTransport() override;

    QCoro::Task<void> start(LiveMetronomeTransportConfig config, TickHandler onTick,
                            std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) override;
    void stop() override;
    QCoro::Task<void> stopAllAudio() override;
    bool isRunning() const override { return _clickEngine.isRunning(); }
    void continueWith(const MetronomeClickEngineConfig &config) override {
        _clickEngine.continueWith(config);
    }
    std::chrono::microseconds currentPulseLateness() const override {
        return _clickEngine.currentPulseLateness();
    }

private:
    // Forwards the engine's four click kinds, with their lateness, to the audio engine.
    class ClickOutput final : public MetronomeClickOutput {
    public:
        explicit ClickOutput(IAudioEngine &engine) : _engine(engine) {}
        void playHighBeat(std::chrono::microseconds lateness) override;
        void playNormalBeat(std::chrono::microseconds lateness) override;
        void playLowBeat(std::chrono::microseconds lateness) override;
        void playSubdivisionPulse(std::chrono::microseconds lateness) override;

    private:
        IAudioEngine &_engine;
    };

    IAudioEngine &_engine;
    ClickOutput _output;
    MetronomeClickEngine _clickEngine;
    bool _initializedEngine = false;
    // Bumped by every start and stop, so that a start overtaken by a stop ends quietly.
    std::uint64_t _generation = 0;
    bool _starting = false;
};

}  // namespace zentrik
