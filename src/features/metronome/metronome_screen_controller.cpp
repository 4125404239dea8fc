/*
 * Turns edits from QML and C++ into whole new states: metronome_rules clamps or checks the input,
 * copyWith builds the successor, and replaceAndPersist swaps it in, signals it and queues it for
 * saving. One coroutine at a time drains that queue. Changes that are not worth storing, such as
 * tap progress or a state just loaded, go through replaceState alone. Operations that wait for the
 * engine or the preset store build their new state from _state after the wait, so edits made
 * meanwhile survive.
 */
#include "features/metronome/metronome_screen_controller.h"

#include "async/unawaited.h"
#include "async/zone.h"
#include "core/domain/enum_names.h"
#include "core/errors.h"
#include "features/metronome/metronome_settings_rules.h"
#include "log/logger.h"

#include <QJSEngine>
#include <QUuid>

namespace zentrik {
namespace {

// Built at the first call, so it does not depend on the initialization order of other statics.
const zt::log::Logger &logger() {
    static const zt::log::Logger instance("MetronomeScreenController");
    return instance;
}

// Converts before dividing: 75 becomes 0.75, where an integer division would give 0.
double volumeFactor(std::int64_t percent) {
    return static_cast<double>(percent) / 100.0;
}

// Call it inside refusingToCaller, so that a name enumByName refuses becomes an error for the
// script.
template <typename E>
E enumFromQml(const QString &name) {
    return enumByName<E>(name.toStdString());
}

// Both parameters are taken by value because the coroutine frame must own them after the caller
// has returned. A failed task throws at the await, so onDone is skipped.
QCoro::Task<void> completeThen(QCoro::Task<void> task, QJSValue onDone) {
    co_await std::move(task);
    // An omitted callback arrives as an undefined QJSValue, which is not callable.
    if (onDone.isCallable()) onDone.call();
}

}  // namespace

// Starts no load and does not touch the engine; the state stays at its initial value until
// loadPersistedSettings or an edit replaces it.
MetronomeScreenController::MetronomeScreenController(
    IAudioEngine &engine, MetronomeSettingsRepository &settings, PresetRepository &presets,
    TapTempoDetector &tapTempoDetector, TapTempoResetScheduler &tapTempoResetScheduler, QObject *parent)
    : QObject(parent),
      _engine(engine),
      _settings(settings),
      _presets(presets),
      _tapTempoDetector(tapTempoDetector),
      _tapTempoResetScheduler(tapTempoResetScheduler) {}

// The scheduled callback captures this, so it must not fire once the controller is gone.
MetronomeScreenController::~MetronomeScreenController() {
    if (_pendingTapTempoReset) _pendingTapTempoReset->cancel();
}

// The new state is in place before the signal, so directly connected slots already read it. The
// signal is sent even when the new state equals the old one.
void MetronomeScreenController::replaceState(MetronomeScreenState state) {
    _state = std::move(state);
    emit stateChanged();
}

void MetronomeScreenController::replaceAndPersist(MetronomeScreenState state) {
    replaceState(std::move(state));
    // Copies _state, since the parameter has been moved from by now.
    _unsavedStates.push_back(_state);
    // A running chain finds the new entry when it next checks the queue.
    if (_saveChainRunning) return;
    // Set before the start, because a QCoro task runs at once up to its first suspension. A chain
    // that never suspends has cleared the flag when the call returns; setting it afterwards would
    // leave it true and stop later saves.
    _saveChainRunning = true;
    zt::async::unawaited(runSaveChain());
}

// Drains the queue front to back. If the tempo goes to 100, 101 and 102 while the first save is
// waiting, the other two stay queued and are written in that order.
QCoro::Task<void> MetronomeScreenController::runSaveChain() {
    while (!_unsavedStates.empty()) {
        MetronomeScreenState snapshot = std::move(_unsavedStates.front());
        _unsavedStates.pop_front();
        // The try sits inside the loop, so a failure costs one snapshot and not the rest of the
        // queue.
        try {
            auto save = _settings.save(std::move(snapshot));
            co_await std::move(save);
        } catch (...) {
            logger().warning("Failed to persist metronome settings.", errorText(std::current_exception()));
        }
    }
    // Nothing suspends between the last check for an empty queue and this line, so no change on
    // the UI thread can be queued in between and left behind.
    _saveChainRunning = false;
}

QCoro::Task<void> MetronomeScreenController::loadPersistedSettings() {
    try {
        auto load = _settings.load();
        MetronomeScreenState loaded = co_await std::move(load);
        // Reached only after a successful load; a failure leaves the state as it was.
        replaceState(std::move(loaded));
        auto apply = applyAudioState(_state);
        co_await std::move(apply);
    } catch (...) {
        logger().warning("Failed to load persisted metronome settings. Using defaults.",
                         errorText(std::current_exception()));
    }
}

// Takes the state by value, so volume and sound set come from one snapshot even if _state changes
// during the wait. It handles its own failures, which keeps a missing sound set from being logged
// as failed settings.
QCoro::Task<void> MetronomeScreenController::applyAudioState(MetronomeScreenState state) {
    if (!_engine.isInitialized()) co_return;
    _engine.setMasterVolume(volumeFactor(state.masterVolumePercent()));
    const ClickSoundSet soundSet = state.clickSoundSet();
    try {
        auto load = _engine.loadClickSoundSet(soundSet);
        co_await std::move(load);
        // Selected only once the load has finished; a failed load skips this.
        _engine.selectClickSoundSet(soundSet);
    } catch (...) {
        logger().severe("Failed to load persisted click sound set " + enumText(soundSet) + ".",
                        errorText(std::current_exception()));
    }
}

void MetronomeScreenController::setBpm(qint64 bpm, bool clearTapProgress) {
    MetronomeScreenStateChanges changes{.bpm = metronome_rules::clampBpm(bpm)};
    if (clearTapProgress) {
        // Passes false because the count is zeroed in the same copyWith below, which gives
        // listeners one stateChanged instead of two.
        clearTapTempoProgress(false);
        changes.tapTempoTapCount = 0;
    }
    replaceAndPersist(_state.copyWith(std::move(changes)));
}

QVariant MetronomeScreenController::tapTempo() {
    const std::optional<TapTempoResult> result = _tapTempoDetector.registerTap();
    // The old timer still counts from the previous tap. With taps at 0 s and 3 s it would fire at
    // 4 s and wipe a running series; the new one fires at 7 s.
    if (_pendingTapTempoReset) _pendingTapTempoReset->cancel();
    _pendingTapTempoReset =
        _tapTempoResetScheduler.schedule(tapTempoResetDelay, [this] { clearTapTempoProgress(true); });
    // Publishes the count even before a tempo is known, and does not save it by itself.
    replaceState(_state.copyWith({.tapTempoTapCount = _tapTempoDetector.tapCount()}));
    if (!result) return {};
    // Passing false keeps the detector's taps, so the next tap continues the series.
    setBpm(result->bpm, false);
    return QVariant::fromValue<qint64>(result->bpm);
}

// With updateState false the detector and the timer are cleared but the state is not; the caller
// then sets the count itself, as setBpm does.
void MetronomeScreenController::clearTapTempoProgress(bool updateState) {
    // Moved out first: this may run inside the reset's own callback.
    if (const auto pending = std::move(_pendingTapTempoReset)) pending->cancel();
    _tapTempoDetector.reset();
    // A count that is already 0 causes no signal.
    if (updateState && _state.tapTempoTapCount() != 0) replaceState(_state.copyWith({.tapTempoTapCount = 0}));
}

// Count and accents change in one copyWith, so no listener sees a pattern fitted to the old count.
// A request for 40 beats gives 32 of both.
void MetronomeScreenController::setBeatsPerBar(qint64 beatsPerBar) {
    const std::int64_t count = metronome_rules::clampBeatsPerBar(beatsPerBar);
    replaceAndPersist(_state.copyWith(
        {.beatsPerBar = count,
         .accentPattern = metronome_rules::resizeAccentPattern(_state.accentPattern(), count)}));
}

void MetronomeScreenController::setBeatUnit(qint64 beatUnit) {
    refusingToCaller([&] {
        // The check throws while the new state is still being built, so a refused value such as 3
        // leads to no signal and no save.
        replaceAndPersist(_state.copyWith({.beatUnit = metronome_rules::checkedBeatUnit(beatUnit)}));
    });
}

void MetronomeScreenController::setSubdivision(Subdivision subdivision) {
    replaceAndPersist(_state.copyWith({.subdivision = subdivision}));
}

void MetronomeScreenController::setSubdivision(const QString &subdivisionName) {
    refusingToCaller([&] { setSubdivision(enumFromQml<Subdivision>(subdivisionName)); });
}

void MetronomeScreenController::setAccentAt(qint64 beatIndex, AccentLevel accent) {
    refusingToCaller([&] {
        replaceAndPersist(_state.copyWith(
            {.accentPattern = metronome_rules::withAccentAt(_state.accentPattern(), beatIndex, accent)}));
    });
}

// A bad name is caught here, a bad index already in the inner overload, so each error is reported
// once.
void MetronomeScreenController::setAccentAt(qint64 beatIndex, const QString &accentName) {
    refusingToCaller([&] { setAccentAt(beatIndex, enumFromQml<AccentLevel>(accentName)); });
}

void MetronomeScreenController::setMasterVolumePercent(qint64 percent) {
    const std::int64_t clamped = metronome_rules::clampMasterVolumePercent(percent);
    // An engine that is not initialized is skipped, while the state below still takes the value.
    if (_engine.isInitialized()) _engine.setMasterVolume(volumeFactor(clamped));
    replaceAndPersist(_state.copyWith({.masterVolumePercent = clamped}));
}

QCoro::Task<void> MetronomeScreenController::setClickSoundSet(ClickSoundSet soundSet) {
    // Numbers the calls so that each can tell after its wait whether it was overtaken. If call 1
    // is loading when call 2 starts, call 1 resumes, sees 2 and stops before selecting.
    const std::uint64_t generation = ++_clickSoundSetGeneration;
    if (_engine.isInitialized()) {
        try {
            auto load = _engine.loadClickSoundSet(soundSet);
            co_await std::move(load);
            if (generation != _clickSoundSetGeneration) co_return;
            _engine.selectClickSoundSet(soundSet);
        } catch (...) {
            // An overtaken call fails silently, as its result no longer matters.
            if (generation == _clickSoundSetGeneration) {
                logger().severe("Failed to load click sound set " + enumText(soundSet) + ".",
                                errorText(std::current_exception()));
            }
            // Returns before the state changes, so a set that failed to load is not stored as the
            // choice.
            co_return;
        }
    }
    // Without an initialized engine this is reached directly: the choice is stored unloaded.
    replaceAndPersist(_state.copyWith({.clickSoundSet = soundSet}));
}

// Only the name conversion can be refused here; failures inside the coroutine stay in its task.
void MetronomeScreenController::setClickSoundSet(const QString &soundSetName) {
    refusingToCaller(
        [&] { zt::async::unawaited(setClickSoundSet(enumFromQml<ClickSoundSet>(soundSetName))); });
}

QCoro::Task<void> MetronomeScreenController::saveCurrentPreset(std::string name) {
    // Read only before the first suspension; later steps use _state afresh.
    const MetronomeScreenState &current = _state;
    MetronomePreset preset({.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(),
                            .name = metronome_rules::checkedPresetName(name),
                            .bpm = current.bpm(),
                            .beatsPerBar = current.beatsPerBar(),
                            .beatUnit = current.beatUnit(),
                            .subdivision = current.subdivision(),
                            .accentPattern = current.accentPattern(),
                            .clickSoundSet = current.clickSoundSet(),
                            .masterVolumePercent = current.masterVolumePercent(),
                            .intervalSettings = current.intervalSettings()});
    // Copied now because the preset is moved into the store call.
    std::string id = preset.id();
    auto save = _presets.savePreset(std::move(preset));
    co_await std::move(save);
    // Marks the preset only after the store has accepted it.
    replaceAndPersist(_state.copyWith({.appliedPresetId = std::move(id)}));
}

// A blank name fails inside the task, so it goes to the zone and is not thrown at the script.
void MetronomeScreenController::saveCurrentPreset(const QString &name, const QJSValue &onSaved) {
    runForQml(saveCurrentPreset(name.toStdString()), onSaved);
}

// One copyWith for all settings means one signal and one save. The designators must follow the
// declaration order of the changes struct.
void MetronomeScreenController::applyPreset(const MetronomePreset &preset) {
    replaceAndPersist(_state.copyWith({.bpm = preset.bpm(),
                                       .beatsPerBar = preset.beatsPerBar(),
                                       .beatUnit = preset.beatUnit(),
                                       .subdivision = preset.subdivision(),
                                       .clickSoundSet = preset.clickSoundSet(),
                                       .masterVolumePercent = preset.masterVolumePercent(),
                                       .accentPattern = preset.accentPattern(),
                                       .intervalSettings = preset.intervalSettings(),
                                       .appliedPresetId = preset.id()}));
}

QCoro::Task<void> MetronomeScreenController::renamePreset(MetronomePreset preset, std::string name) {
    // The copied fields keep the id, so the store receives the same preset under another name.
    MetronomePreset::Fields fields = preset.fields();
    fields.name = metronome_rules::checkedPresetName(name);
    auto save = _presets.savePreset(MetronomePreset(std::move(fields)));
    co_await std::move(save);
}

QCoro::Task<void> MetronomeScreenController::deletePreset(std::string presetId) {
    auto deletion = _presets.deletePreset(presetId);
    co_await std::move(deletion);
    // Compared after the wait, since another preset may have been applied meanwhile. A failed
    // deletion never gets here and keeps the mark.
    if (_state.appliedPresetId() == presetId)
        replaceAndPersist(_state.copyWith({.clearAppliedPresetId = true}));
}

void MetronomeScreenController::deletePreset(const QString &presetId, const QJSValue &onDeleted) {
    runForQml(deletePreset(presetId.toStdString()), onDeleted);
}

void MetronomeScreenController::setIntervalModeEnabled(bool enabled) {
    if (!enabled) {
        // A field left out of copyWith means unchanged, so removal needs its own flag.
        replaceAndPersist(_state.copyWith({.clearIntervalSettings = true}));
        return;
    }
    // Switching on twice keeps edited values: a 90 s interval is not put back to the default 60 s.
    replaceAndPersist(_state.copyWith({.intervalSettings = _state.intervalSettings().value_or(
                                           metronome_rules::defaultIntervalSettings())}));
}

// Runs the change on the present interval settings and stores the result. While training is off it
// returns early, with no signal and no save.
template <typename Change>
void MetronomeScreenController::updateIntervalSettings(Change change) {
    const std::optional<IntervalSettings> &current = _state.intervalSettings();
    if (!current) return;
    replaceAndPersist(_state.copyWith({.intervalSettings = change(*current)}));
}

void MetronomeScreenController::setIntervalDurationMinutes(qint64 minutes) {
    updateIntervalSettings([&](const IntervalSettings &settings) {
        return metronome_rules::withIntervalMinutes(settings, minutes);
    });
}

void MetronomeScreenController::setIntervalDurationSeconds(qint64 seconds) {
    updateIntervalSettings([&](const IntervalSettings &settings) {
        return metronome_rules::withIntervalSeconds(settings, seconds);
    });
}

void MetronomeScreenController::setBpmStepEnabled(bool enabled) {
    updateIntervalSettings([&](const IntervalSettings &settings) {
        return metronome_rules::withBpmStepEnabled(settings, enabled);
    });
}

void MetronomeScreenController::incrementBpmStep() {
    // The rule already has the shape of a change, so it is passed directly.
    updateIntervalSettings(metronome_rules::withIncrementedBpmStep);
}

void MetronomeScreenController::decrementBpmStep() {
    updateIntervalSettings(metronome_rules::withDecrementedBpmStep);
}

void MetronomeScreenController::setMaximumDurationEnabled(bool enabled) {
    updateIntervalSettings([&](const IntervalSettings &settings) {
        return metronome_rules::withMaximumDurationEnabled(settings, enabled);
    });
}

void MetronomeScreenController::setMaximumDurationMinutes(qint64 minutes) {
    updateIntervalSettings([&](const IntervalSettings &settings) {
        return metronome_rules::withMaximumDurationMinutes(settings, minutes);
    });
}

void MetronomeScreenController::setMaximumDurationSeconds(qint64 seconds) {
    updateIntervalSettings([&](const IntervalSettings &settings) {
        return metronome_rules::withMaximumDurationSeconds(settings, seconds);
    });
}

// Catches only what the command throws synchronously, and keeps C++ exceptions from passing
// through Qt's call from QML.
template <typename Command>
void MetronomeScreenController::refusingToCaller(Command command) {
    try {
        command();
    } catch (...) {
        raiseToCaller(std::current_exception());
    }
}

void MetronomeScreenController::raiseToCaller(const std::exception_ptr &error) {
    if (QJSEngine *engine = qjsEngine(this)) {
        // Only marks the error in the engine; the C++ call still returns normally and the script
        // sees the error afterwards.
        engine->throwError(QString::fromStdString(errorText(error)));
    } else {
        zt::async::reportUnhandledError(error);
    }
}

// Returns at the task's first suspension; both arguments move into completeThen, which keeps them
// alive until the end.
void MetronomeScreenController::runForQml(QCoro::Task<void> task, QJSValue onDone) {
    zt::async::unawaited(completeThen(std::move(task), std::move(onDone)));
}

}  // namespace zentrik
