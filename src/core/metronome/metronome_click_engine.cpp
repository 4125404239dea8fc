/*
 * Turns bar configurations into a chain of pulses on the output's frame timeline. start builds a
 * Run, takes the first step itself and schedules the rest; each later step sounds the pulses that
 * have come within the lookahead, queues them, and delivers their ticks once the device reaches
 * them. The Run has no lock: the UI thread touches it only before the chain is scheduled or after
 * cancelling it, so that order must be kept. Run numbers let the UI thread drop ticks that outlive
 * their run.
 */
#include "core/metronome/metronome_click_engine.h"

#include "core/errors.h"
#include "core/metronome/precision_metronome_scheduler.h"
#include "core/timing/beat_duration.h"
#include "log/logger.h"

#include <algorithm>

namespace zentrik {
namespace {

using std::chrono::microseconds;
using namespace std::chrono_literals;

// The device plays at its own pace, in blocks: a wait is a guess from the
// frames left, checked again at least this often, and not so short that the
// timing thread spins through a block that has not been asked for yet.
constexpr microseconds longestWait = 20ms;
constexpr microseconds shortestWait = 1ms;

const zt::log::Logger &logger() {
    static const zt::log::Logger instance("MetronomeClickEngine");
    return instance;
}

void validateConfig(const MetronomeClickEngineConfig &config) {
    if (config.bpm < 1) throw InvalidArgumentError(config.bpm, "config.bpm", "must be at least 1");
    if (config.beatsPerBar < 1)
        throw InvalidArgumentError(config.beatsPerBar, "config.beatsPerBar", "must be at least 1");
    if (config.beatUnit < 1)
        throw InvalidArgumentError(config.beatUnit, "config.beatUnit", "must be at least 1");
}

std::string describeSequence(const std::vector<MetronomeClickEngineConfig> &sequence) {
    std::vector<std::string> items;
    for (const auto &config : sequence) {
        items.push_back("MetronomeClickEngineConfig(bpm: " + std::to_string(config.bpm) +
                        ", beatsPerBar: " + std::to_string(config.beatsPerBar) +
                        ", beatUnit: " + std::to_string(config.beatUnit) + ")");
    }
    return formatList(items);
}

// Rejects an empty sequence because start takes its front and _configForBar clamps to its last
// index.
void validateConfigSequence(const std::vector<MetronomeClickEngineConfig> &sequence) {
    if (sequence.empty())
        throw InvalidArgumentError(ErrorValue::verbatim(describeSequence(sequence)), "configSequence",
                                   "must not be empty");
    for (const auto &config : sequence) validateConfig(config);
}

// Beats count from 1 and the list from 0; a beat beyond the list's end is normal, so with two
// accents beats 3 and 4 of a bar are normal.
AccentLevel accentOf(const MetronomeClickEngineConfig &config, std::int64_t beat) {
    const auto index = static_cast<std::size_t>(beat - 1);
    return index < config.accents.size() ? config.accents[index] : AccentLevel::normal;
}

// Multiplies the already rounded pulse interval, so a bar lasts exactly as long as the pulses
// _advance adds up: 4 beats of 2 pulses at 250,000 µs give 2,000,000 µs.
microseconds barDuration(const MetronomeClickEngineConfig &config) {
    return pulseInterval(config) * (config.beatsPerBar * pulseCount(config.subdivision));
}

}  // namespace

std::chrono::microseconds pulseInterval(const MetronomeClickEngineConfig &config) {
    return pulseDuration(config.bpm, config.beatUnit, pulseCount(config.subdivision));
}

MetronomeClickEngine::MetronomeClickEngine(MetronomeClickOutput &output, const MetronomeRunClock &runClock,
                                           std::unique_ptr<MetronomeScheduler> scheduler,
                                           std::chrono::microseconds lookahead)
    : _output(output),
      _runClock(runClock),
      _scheduler(scheduler ? std::move(scheduler) : std::make_unique<PrecisionMetronomeScheduler>()),
      _lookahead(lookahead) {}

MetronomeClickEngine::~MetronomeClickEngine() {
    // Ends the chain before the members go: _run is destroyed ahead of _scheduler, whose thread
    // could otherwise still be stepping through it. The output must outlive the engine, since stop
    // may call it.
    stop();
}

void MetronomeClickEngine::start(const MetronomeClickEngineConfig &config,
                                 std::optional<std::vector<MetronomeClickEngineConfig>> configSequence,
                                 TickCallback onTick) {
    // All checks come before the first change of state, so a rejected start leaves the engine
    // stopped.
    if (isRunning()) throw StateError("Metronome click engine is already running.");
    validateConfig(config);
    if (configSequence) validateConfigSequence(*configSequence);

    // A copy, because configSequence is moved into the run below. With a sequence, `config` is
    // validated but its entry 1 is what plays.
    const MetronomeClickEngineConfig first = configSequence ? configSequence->front() : config;
    _currentConfig = first;
    _configSequence = configSequence;
    _onTick = std::move(onTick);
    _origin = _runClock.consumedFrames() + framesOf(_lookahead, _runClock.sampleRate());
    _run = std::make_unique<Run>(++_runId, _origin, std::move(configSequence), first);
    _run->next = _pulseOf(*_run);
    // The first step runs here, before any other thread knows the run: the
    // first pulse is handed over inside start.
    _schedule(_step());
}

void MetronomeClickEngine::stop() {
    if (_pendingTask) _pendingTask->cancel();  // no step runs from here on
    _pendingTask.reset();
    // Read before the resets, since isRunning looks at _currentConfig.
    const bool wasRunning = isRunning();
    _run.reset();
    _currentConfig.reset();
    _configSequence.reset();
    _onTick = nullptr;
    ++_runId;  // ticks of the run still on their way are dropped
    if (wasRunning) _output.cancelPendingPulses();
}

void MetronomeClickEngine::continueWith(const MetronomeClickEngineConfig &config) {
    if (!isRunning()) throw StateError("Metronome click engine is not running.");
    validateConfig(config);
    if (_pendingTask) _pendingTask->cancel();  // the run is the UI thread's until it is scheduled again
    _run->continuation = config;
    _currentConfig = config;
    // No delay, so the chain resumes at once; pulses already handed over stay in the run and still
    // get their ticks.
    _schedule(0us);
}

std::int64_t MetronomeClickEngine::barFrame(std::int64_t bar) const {
    if (!isRunning()) throw StateError("Metronome click engine is not running.");
    // Sums the bars in microseconds and converts once, as _pulseOf does, so rounding doesn't build
    // up. With bars of 2 s at 44,100 Hz, bar 3 lies 176,400 frames after the origin; bar 1 is the
    // origin itself.
    microseconds from{0};
    for (std::int64_t earlier = 1; earlier < bar; ++earlier)
        from += barDuration(_configForBar(_configSequence, *_currentConfig, earlier));
    return _origin + framesOf(from, _runClock.sampleRate());
}

const MetronomeClickEngineConfig &MetronomeClickEngine::_configForBar(
    const std::optional<std::vector<MetronomeClickEngineConfig>> &sequence,
    const MetronomeClickEngineConfig &current, std::int64_t bar) {
    if (!sequence) return current;
    // Bar 5 of a three-entry sequence gives index 4, clamped to 2, the last entry.
    const auto last = static_cast<std::int64_t>(sequence->size()) - 1;
    return (*sequence)[static_cast<std::size_t>(std::clamp<std::int64_t>(bar - 1, 0, last))];
}

MetronomeClickEngine::Pulse MetronomeClickEngine::_pulseOf(const Run &run) const {
    const auto &config = run.config;
    return {run.origin + framesOf(run.grid.target(), _runClock.sampleRate()),
            MetronomeBeatTick{run.bar, run.beat, run.pulse, pulseCount(config.subdivision),
                              accentOf(config, run.beat), config.bpm, config.beatsPerBar, config.beatUnit}};
}

std::chrono::microseconds MetronomeClickEngine::_step() {
    Run &run = *_run;
    const auto rate = _runClock.sampleRate();
    const auto lookaheadFrames = framesOf(_lookahead, rate);
    const auto consumed = _runClock.consumedFrames();
    // One step may hand over several pulses, when they lie closer together than the lookahead or
    // the thread woke late. Muted pulses are queued too, so they still report a tick.
    while (run.next.frame <= consumed + lookaheadFrames) {
        _sound(run.next);
        run.handedOver.push_back(run.next);
        _advance(run);
    }
    // Frames are queued in rising order, so checking the front is enough.
    while (!run.handedOver.empty() && run.handedOver.front().frame <= consumed) {
        _deliver(run.id, run.handedOver.front().tick);
        run.handedOver.pop_front();
    }
    // The next event is whichever comes first: a new pulse entering the lookahead or a queued one
    // being reached. The division rounds up so as not to wake just short of it: 442 frames at
    // 44,100 Hz give 10,023 µs, while 22,050 frames give 500,000 µs, cut to 20 ms.
    auto due = run.next.frame - lookaheadFrames;
    if (!run.handedOver.empty()) due = std::min(due, run.handedOver.front().frame);
    const microseconds guess(((due - consumed) * 1'000'000 + rate - 1) / rate);
    return std::clamp(guess, shortestWait, longestWait);
}

void MetronomeClickEngine::_sound(const Pulse &pulse) {
    // Neither a failing output nor anything else may break the pulse chain.
    try {
        // Later pulses of a beat ignore its accent, so they sound even when the beat is muted.
        if (pulse.tick.pulse > 1) {
            _output.playSubdivisionPulse(pulse.frame);
            return;
        }
        switch (pulse.tick.accent) {
            case AccentLevel::high:
                _output.playHighBeat(pulse.frame);
                break;
            case AccentLevel::normal:
                _output.playNormalBeat(pulse.frame);
                break;
            case AccentLevel::low:
                _output.playLowBeat(pulse.frame);
                break;
            case AccentLevel::mute:
                break;
        }
    } catch (...) {
        logger().severe("Failed to sound the metronome pulse.", errorText(std::current_exception()));
    }
}

void MetronomeClickEngine::_advance(Run &run) {
    // The interval is added before the configuration can change, so the gap leading into a new bar
    // still has the old bar's length.
    run.grid.advance(pulseInterval(run.config));
    if (run.pulse < pulseCount(run.config.subdivision)) {
        ++run.pulse;
    } else if (run.beat < run.config.beatsPerBar) {
        run.pulse = 1;
        ++run.beat;
    } else {
        run.pulse = run.beat = 1;
        ++run.bar;
        if (run.continuation) {
            run.config = *std::exchange(run.continuation, std::nullopt);
            run.sequence.reset();
            run.bar = 1;
        } else {
            run.config = _configForBar(run.sequence, run.config, run.bar);
        }
    }
    // Comes last because it reads the grid, the counters and the configuration set above.
    run.next = _pulseOf(run);
}

void MetronomeClickEngine::_deliver(std::uint64_t run, const MetronomeBeatTick &tick) {
    _scheduler->deliver([this, run, tick] {
        // Checked on the UI thread when the callback runs, since stop or a new start may have
        // changed _runId after the tick was queued.
        if (run != _runId || !_onTick) return;
        const auto onTick = _onTick;  // the callback may stop the engine, which drops _onTick
        try {
            onTick(tick);
        } catch (...) {
            logger().severe("Metronome tick callback failed.", errorText(std::current_exception()));
        }
    });
}

void MetronomeClickEngine::_schedule(std::chrono::microseconds delay) {
    // _step answers a wait each time, so the chain runs until its task is cancelled.
    _pendingTask = _scheduler->schedule([this]() -> std::optional<microseconds> { return _step(); }, delay);
}

}  // namespace zentrik
