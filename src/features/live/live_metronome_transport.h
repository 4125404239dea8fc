#pragma once

// The live screen's only path to the click: starts and stops one click engine
// and prepares the audio engine (initialised, click sound set loaded and
// selected, master volume set) before every start.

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

    // Prepares the engine, then starts the click: when the task completes,
    // the first pulse has been placed on its frame, a lookahead ahead of the
    // output, and its tick comes when the device reaches it. StateError "Live
    // metronome transport is already running." while running. A stop() while
    // the start still waits for the engine cancels it: the click never starts
    // and the task completes without error.
    virtual QCoro::Task<void> start(
        LiveMetronomeTransportConfig config, TickHandler onTick,
        std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) = 0;
    // Stops the click (and a pending start): no click sounds after it, not
    // even one placed ahead already; other sounds go on.
    virtual void stop() = 0;
    // stop(), then silences every voice of the engine and speech.
    virtual QCoro::Task<void> stopAllAudio() = 0;
    virtual bool isRunning() const = 0;
    // While running: the first downbeat not yet placed becomes bar 1 of
    // `config`, which plays on from the next pulse on the same grid.
    virtual void continueWith(const MetronomeClickEngineConfig &config) = 0;
    // While running: the output frame of bar `bar`'s downbeat, in the bars of
    // the sequence the click started with (from 1), so that sounds of that
    // bar are placed on the same frame.
    virtual std::int64_t barFrame(std::int64_t bar) const = 0;
};

// The transport over the audio engine. The click engine's run clock is the
// engine's output timeline, so that clicks, cues and backing tracks share the
// device's frames.
class AudioEngineLiveMetronomeTransport final : public LiveMetronomeTransport {
public:
    // `lookahead`: how far ahead of its frame the click engine places a pulse.
    explicit AudioEngineLiveMetronomeTransport(
        IAudioEngine &engine, std::unique_ptr<MetronomeScheduler> scheduler = nullptr,
        std::chrono::microseconds lookahead = MetronomeClickEngine::defaultLookahead);
    ~AudioEngineLiveMetronomeTransport() override;

    QCoro::Task<void> start(LiveMetronomeTransportConfig config, TickHandler onTick,
                            std::optional<std::vector<MetronomeClickEngineConfig>> beatmapSequence) override;
    void stop() override;
    QCoro::Task<void> stopAllAudio() override;
    bool isRunning() const override { return _clickEngine.isRunning(); }
    void continueWith(const MetronomeClickEngineConfig &config) override {
        _clickEngine.continueWith(config);
    }
    std::int64_t barFrame(std::int64_t bar) const override { return _clickEngine.barFrame(bar); }

private:
    // The engine's output frames as the click engine's run clock.
    class OutputRunClock final : public MetronomeRunClock {
    public:
        explicit OutputRunClock(const IAudioEngine &engine) : _engine(engine) {}
        std::int64_t consumedFrames() const override { return _engine.outputFrames(); }
        std::int64_t sampleRate() const override;

    private:
        const IAudioEngine &_engine;
    };
    // Forwards the click engine's four click kinds, with their frames, to the
    // selected set's scheduled clicks, taken at every start.
    class ClickOutput final : public MetronomeClickOutput {
    public:
        void use(std::shared_ptr<ScheduledClicks> clicks) { _clicks = std::move(clicks); }
        void playHighBeat(std::int64_t frame) override;
        void playNormalBeat(std::int64_t frame) override;
        void playLowBeat(std::int64_t frame) override;
        void playSubdivisionPulse(std::int64_t frame) override;
        void cancelPendingPulses() override;

    private:
        std::shared_ptr<ScheduledClicks> _clicks;
    };

    IAudioEngine &_engine;
    OutputRunClock _runClock;
    ClickOutput _output;
    MetronomeClickEngine _clickEngine;
    bool _initializedEngine = false;
    // Bumped by every start and stop, so that a start overtaken by a stop ends quietly.
    std::uint64_t _generation = 0;
    bool _starting = false;
};

}  // namespace zentrik
