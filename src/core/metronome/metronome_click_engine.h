#pragma once

// The live metronome: counts bars, beats and pulses, sounds one click per pulse
// and waits for the next pulse on an absolute time grid. It plays bar
// configurations and knows nothing of songs. UI thread only.

#include "core/domain/accent_level.h"
#include "core/domain/subdivision.h"
#include "core/metronome/metronome_drift_compensator.h"
#include "core/metronome/metronome_run_clock.h"
#include "core/metronome/metronome_scheduler.h"

#include <chrono>
#include <cstdint>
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

// The report of one pulse, made after it has sounded.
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

// Where the clicks sound. Each operation starts a sound and returns at once.
// `lateness` is how long after its grid point the pulse is being played (0 or
// more): an output with a constant latency places the sound that much earlier,
// so that a late wake-up does not move the click.
class MetronomeClickOutput {
public:
    virtual ~MetronomeClickOutput() = default;
    virtual void playHighBeat(std::chrono::microseconds lateness) = 0;
    virtual void playNormalBeat(std::chrono::microseconds lateness) = 0;
    virtual void playLowBeat(std::chrono::microseconds lateness) = 0;
    virtual void playSubdivisionPulse(std::chrono::microseconds lateness) = 0;
};

// The time between two pulses of a configuration, in whole microseconds
// (halves away from zero).
std::chrono::microseconds pulseInterval(const MetronomeClickEngineConfig &config);

class MetronomeClickEngine {
public:
    using TickCallback = std::function<void(const MetronomeBeatTick &)>;

    // The scheduler and the run clock default to the precise scheduler and a
    // stopwatch on the steady clock.
    explicit MetronomeClickEngine(MetronomeClickOutput &output,
                                  std::unique_ptr<MetronomeScheduler> scheduler = nullptr,
                                  std::unique_ptr<MetronomeRunClock> runClock = nullptr);
    ~MetronomeClickEngine();
    MetronomeClickEngine(const MetronomeClickEngine &) = delete;
    MetronomeClickEngine &operator=(const MetronomeClickEngine &) = delete;

    bool isRunning() const { return _currentConfig.has_value(); }

    // Sounds the first pulse (and runs the first tick callback) before it returns.
    // With a sequence, entry i plays bar i + 1 and the last entry repeats.
    void start(const MetronomeClickEngineConfig &config,
               std::optional<std::vector<MetronomeClickEngineConfig>> configSequence = std::nullopt,
               TickCallback onTick = nullptr);
    // Harmless when not running.
    void stop();

    // While running, from the tick callback of a bar's first pulse: that pulse
    // becomes bar 1, beat 1 of `config`, which plays from the next pulse on,
    // on the same grid. Nothing restarts, so the downbeat sounds once. Drops
    // the sequence.
    void continueWith(const MetronomeClickEngineConfig &config);
    // During a tick callback: how long after its grid point the pulse is now,
    // so that a sound started on the pulse from the callback lands with it.
    std::chrono::microseconds currentPulseLateness() const;

private:
    const MetronomeClickEngineConfig &_configForBar(std::int64_t bar) const;
    AccentLevel _accentForCurrentBeat() const;
    void _emitCurrentBeat();
    void _scheduleNextBeat();
    void _handleTick();
    void _advanceBeat();

    MetronomeClickOutput &_output;
    std::unique_ptr<MetronomeScheduler> _scheduler;
    std::unique_ptr<MetronomeRunClock> _runClock;
    MetronomeDriftCompensator _driftCompensator;
    std::shared_ptr<MetronomeScheduledTask> _pendingTask;
    std::optional<MetronomeClickEngineConfig> _currentConfig;
    TickCallback _onTick;
    std::optional<std::vector<MetronomeClickEngineConfig>> _configSequence;
    std::int64_t _bar = 1;
    std::int64_t _beat = 1;
    std::int64_t _pulse = 1;
    // Counts starts, so that a pulse of an earlier run never schedules another.
    std::uint64_t _run = 0;
};

}  // namespace zentrik
