#pragma once

// The live metronome: counts bars, beats and pulses, sounds one click per
// pulse on an absolute grid and reports every pulse to a tick callback. It
// plays bar configurations and knows nothing of songs.
//
// Where a pulse's frame is decided. Every pulse is placed on the output's
// sample timeline, the run clock: the first on the frame `lookahead` after the
// frames the device had consumed at the start, each later one the sum of the
// earlier pulse intervals after the first (whole microseconds, converted to
// the nearest frame). The engine's steps run on the scheduler's timing thread,
// off the UI thread: each hands to the output every pulse whose frame lies
// within the lookahead of the frames consumed, and delivers to the UI thread
// the tick of every pulse whose frame the device has reached. So a stalled UI
// thread moves no click, nor does a timing thread that wakes late by less than
// the lookahead, and a device that runs slow or fast or loses cycles carries
// its clicks with it.
//
// Threads. Everything here is called on the UI thread, and the tick callback
// runs there. The output's play operations are called on the timing thread,
// one at a time.

#include "core/domain/accent_level.h"
#include "core/domain/subdivision.h"
#include "core/metronome/metronome_drift_compensator.h"
#include "core/metronome/metronome_run_clock.h"
#include "core/metronome/metronome_scheduler.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zentrik {

// What one bar plays.
struct MetronomeClickEngineConfig {
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;
    Subdivision subdivision;
    // Level of each beat's first pulse, first beat first; may be shorter than the bar.
    std::vector<AccentLevel> accents;

    bool operator==(const MetronomeClickEngineConfig &) const = default;
};

// The report of one pulse, delivered when the device reaches its frame.
struct MetronomeBeatTick {
    std::int64_t bar;
    std::int64_t beat;
    std::int64_t pulse;
    std::int64_t pulsesPerBeat;
    AccentLevel accent;  // the beat's level, also on its later pulses
    std::int64_t bpm;
    std::int64_t beatsPerBar;
    std::int64_t beatUnit;

    bool operator==(const MetronomeBeatTick &) const = default;
};

// Where the clicks sound. Each play operation places a pulse's sound on the
// output frame given, ahead of time, and returns at once; the click engine
// calls them on its timing thread, one call at a time.
class MetronomeClickOutput {
public:
    virtual ~MetronomeClickOutput() = default;
    virtual void playHighBeat(std::int64_t frame) = 0;
    virtual void playNormalBeat(std::int64_t frame) = 0;
    virtual void playLowBeat(std::int64_t frame) = 0;
    virtual void playSubdivisionPulse(std::int64_t frame) = 0;
    // UI thread, once the engine hands over no more pulses: the pulses handed
    // over whose frame has not come yet never sound.
    virtual void cancelPendingPulses() = 0;
};

// The time between two pulses of a configuration, in whole microseconds
// (halves away from zero).
std::chrono::microseconds pulseInterval(const MetronomeClickEngineConfig &config);

class MetronomeClickEngine {
public:
    using TickCallback = std::function<void(const MetronomeBeatTick &)>;

    // How far ahead of its frame a pulse is handed to the output: two blocks
    // of the output (512 frames at 44.1 kHz each) and 50 ms more for a timing
    // thread that wakes late.
    static constexpr std::chrono::microseconds defaultLookahead{73'220};

    // The scheduler defaults to the precise scheduler.
    MetronomeClickEngine(MetronomeClickOutput &output, const MetronomeRunClock &runClock,
                         std::unique_ptr<MetronomeScheduler> scheduler = nullptr,
                         std::chrono::microseconds lookahead = defaultLookahead);
    ~MetronomeClickEngine();
    MetronomeClickEngine(const MetronomeClickEngine &) = delete;
    MetronomeClickEngine &operator=(const MetronomeClickEngine &) = delete;

    bool isRunning() const { return _currentConfig.has_value(); }

    // Hands the first pulse to the output before it returns; its tick comes
    // when the device reaches it. With a sequence, entry i plays bar i + 1
    // and the last entry repeats.
    void start(const MetronomeClickEngineConfig &config,
               std::optional<std::vector<MetronomeClickEngineConfig>> configSequence = std::nullopt,
               TickCallback onTick = nullptr);
    // No pulse sounds after it, not even one handed over already, and no
    // tick of this run is delivered any more. Harmless when not running.
    void stop();

    // While running: the first downbeat not yet handed to the output becomes
    // bar 1, beat 1 of `config`, which plays from the pulse after it on, on
    // the same grid. Nothing restarts, so the downbeat sounds once. Drops the
    // sequence.
    void continueWith(const MetronomeClickEngineConfig &config);
    // While running: the output frame of bar `bar`'s first pulse, counted in
    // the bars of the configurations given to start.
    std::int64_t barFrame(std::int64_t bar) const;

private:
    // One pulse as it is handed over: its frame and its report.
    struct Pulse {
        std::int64_t frame;
        MetronomeBeatTick tick;
    };
    // The pulse chain of one start, walked by the steps on the timing thread
    // (and by the UI thread only while no step runs).
    struct Run {
        Run(std::uint64_t runId, std::int64_t firstFrame,
            std::optional<std::vector<MetronomeClickEngineConfig>> configSequence,
            MetronomeClickEngineConfig firstConfig)
            : id(runId),
              origin(firstFrame),
              sequence(std::move(configSequence)),
              config(std::move(firstConfig)) {}

        std::uint64_t id;
        std::int64_t origin;  // the first pulse's frame
        std::optional<std::vector<MetronomeClickEngineConfig>> sequence;
        MetronomeClickEngineConfig config;  // of the bar being walked
        std::optional<MetronomeClickEngineConfig> continuation;
        std::int64_t bar = 1;
        std::int64_t beat = 1;
        std::int64_t pulse = 1;
        MetronomeDriftCompensator grid;  // the next pulse's time from the origin
        Pulse next{};
        std::deque<Pulse> handedOver;  // whose ticks are still to be delivered
    };

    static const MetronomeClickEngineConfig &_configForBar(
        const std::optional<std::vector<MetronomeClickEngineConfig>> &sequence,
        const MetronomeClickEngineConfig &current, std::int64_t bar);
    Pulse _pulseOf(const Run &run) const;
    // Timing thread: hands over and delivers what is due; answers the wait
    // until something is due again.
    std::chrono::microseconds _step();
    void _sound(const Pulse &pulse);
    void _advance(Run &run);
    void _deliver(std::uint64_t run, const MetronomeBeatTick &tick);
    void _schedule(std::chrono::microseconds delay);

    MetronomeClickOutput &_output;
    const MetronomeRunClock &_runClock;
    std::unique_ptr<MetronomeScheduler> _scheduler;
    const std::chrono::microseconds _lookahead;
    std::shared_ptr<MetronomeScheduledTask> _pendingTask;
    std::unique_ptr<Run> _run;
    // UI side: the configuration the run started or went on with, the
    // sequence it started with, its callback, and the start's number.
    std::optional<MetronomeClickEngineConfig> _currentConfig;
    std::optional<std::vector<MetronomeClickEngineConfig>> _configSequence;
    TickCallback _onTick;
    std::int64_t _origin = 0;
    std::uint64_t _runId = 0;
};

}  // namespace zentrik
