#include "core/metronome/metronome_click_engine.h"

#include "async/clock.h"
#include "core/errors.h"
#include "core/metronome/precision_metronome_scheduler.h"
#include "core/timing/beat_duration.h"
#include "log/logger.h"

namespace zentrik {
namespace {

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

void validateConfigSequence(const std::vector<MetronomeClickEngineConfig> &sequence) {
    if (sequence.empty())
        throw InvalidArgumentError(ErrorValue::verbatim(describeSequence(sequence)), "configSequence",
                                   "must not be empty");
    for (const auto &config : sequence) validateConfig(config);
}

}  // namespace

std::chrono::microseconds pulseInterval(const MetronomeClickEngineConfig &config) {
    return pulseDuration(config.bpm, config.beatUnit, pulseCount(config.subdivision));
}

MetronomeClickEngine::MetronomeClickEngine(MetronomeClickOutput &output,
                                           std::unique_ptr<MetronomeScheduler> scheduler,
                                           std::unique_ptr<MetronomeRunClock> runClock)
    : _output(output),
      _scheduler(scheduler ? std::move(scheduler) : std::make_unique<PrecisionMetronomeScheduler>()),
      _runClock(runClock ? std::move(runClock)
                         : std::make_unique<StopwatchMetronomeRunClock>(zt::async::steadyClock())) {}

MetronomeClickEngine::~MetronomeClickEngine() {
    stop();
}

void MetronomeClickEngine::start(const MetronomeClickEngineConfig &config,
                                 std::optional<std::vector<MetronomeClickEngineConfig>> configSequence,
                                 TickCallback onTick) {
    if (isRunning()) throw StateError("Metronome click engine is already running.");
    validateConfig(config);
    if (configSequence) validateConfigSequence(*configSequence);

    _currentConfig = configSequence ? configSequence->front() : config;
    _configSequence = std::move(configSequence);
    _onTick = std::move(onTick);
    _bar = _beat = _pulse = 1;
    _driftCompensator.reset();
    _runClock->reset();
    _runClock->start();

    const std::uint64_t run = ++_run;
    _emitCurrentBeat();
    // The first tick callback may have stopped or restarted the engine.
    if (isRunning() && run == _run) _scheduleNextBeat();
}

void MetronomeClickEngine::stop() {
    if (_pendingTask) _pendingTask->cancel();
    _pendingTask.reset();
    _currentConfig.reset();
    _configSequence.reset();
    _onTick = nullptr;
    _runClock->stop();
}

std::chrono::microseconds MetronomeClickEngine::currentPulseLateness() const {
    // The compensator's target is the current pulse's grid point until the
    // next pulse is scheduled, after the tick callback.
    return std::max(std::chrono::microseconds(0), _runClock->elapsed() - _driftCompensator.target());
}

void MetronomeClickEngine::continueWith(const MetronomeClickEngineConfig &config) {
    if (!isRunning()) throw StateError("Metronome click engine is not running.");
    validateConfig(config);
    _currentConfig = config;
    _configSequence.reset();
    _bar = _beat = _pulse = 1;
}

const MetronomeClickEngineConfig &MetronomeClickEngine::_configForBar(std::int64_t bar) const {
    if (!_configSequence) {
        if (!_currentConfig) throw StateError("Metronome click engine is not running.");
        return *_currentConfig;
    }
    const auto last = static_cast<std::int64_t>(_configSequence->size()) - 1;
    const auto &config =
        (*_configSequence)[static_cast<std::size_t>(std::clamp<std::int64_t>(bar - 1, 0, last))];
    validateConfig(config);
    return config;
}

AccentLevel MetronomeClickEngine::_accentForCurrentBeat() const {
    const auto &accents = _currentConfig->accents;
    const auto index = static_cast<std::size_t>(_beat - 1);
    return index < accents.size() ? accents[index] : AccentLevel::normal;
}

void MetronomeClickEngine::_emitCurrentBeat() {
    _currentConfig = _configForBar(_bar);
    const MetronomeClickEngineConfig config = *_currentConfig;
    const AccentLevel accent = _accentForCurrentBeat();
    // The pulse is due at the compensator's target.
    const auto lateness =
        std::max(std::chrono::microseconds(0), _runClock->elapsed() - _driftCompensator.target());
    // Neither a failing output nor a failing listener may break the pulse chain.
    try {
        if (_pulse == 1) {
            switch (accent) {
                case AccentLevel::high:
                    _output.playHighBeat(lateness);
                    break;
                case AccentLevel::normal:
                    _output.playNormalBeat(lateness);
                    break;
                case AccentLevel::low:
                    _output.playLowBeat(lateness);
                    break;
                case AccentLevel::mute:
                    break;
            }
        } else {
            _output.playSubdivisionPulse(lateness);
        }
    } catch (...) {
        logger().severe("Failed to sound the metronome pulse.", errorText(std::current_exception()));
    }
    if (!_onTick) return;
    const auto onTick = _onTick;  // the callback may stop the engine, which drops _onTick
    try {
        onTick(MetronomeBeatTick{_bar, _beat, _pulse, pulseCount(config.subdivision), accent, config.bpm,
                                 config.beatsPerBar, config.beatUnit});
    } catch (...) {
        logger().severe("Metronome tick callback failed.", errorText(std::current_exception()));
    }
}

void MetronomeClickEngine::_scheduleNextBeat() {
    const auto interval = pulseInterval(*_currentConfig);
    const auto delay = _driftCompensator.nextDelay(_runClock->elapsed(), interval);
    _pendingTask = _scheduler->schedule([this] { _handleTick(); }, delay);
}

void MetronomeClickEngine::_handleTick() {
    if (!isRunning()) return;
    _pendingTask.reset();
    const std::uint64_t run = _run;
    _advanceBeat();
    _emitCurrentBeat();
    if (isRunning() && run == _run) _scheduleNextBeat();
}

void MetronomeClickEngine::_advanceBeat() {
    const auto &config = *_currentConfig;
    if (_pulse < pulseCount(config.subdivision)) {
        ++_pulse;
        return;
    }
    _pulse = 1;
    if (_beat < config.beatsPerBar) {
        ++_beat;
        return;
    }
    _beat = 1;
    ++_bar;
}

}  // namespace zentrik
