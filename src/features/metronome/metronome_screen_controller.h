#pragma once

#include "core/playback/audio_engine.h"
#include "core/timing/tap_tempo_detector.h"
#include "core/domain/metronome_preset.h"
#include "core/domain/metronome_screen_state.h"
#include "core/repositories/metronome_settings_repository.h"
#include "core/repositories/preset_repository.h"
#include "features/metronome/qml_metronome_screen_state.h"
#include "features/metronome/tap_tempo_reset_scheduler.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QVariant>

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace zentrik {

// Owns the free metronome's settings for the whole process: every operation
// clamps or checks its input, replaces the state whole, announces it with
// stateChanged and saves it. Saves run one after another in the order of the
// changes, each writing the state as it was at its change; a failed save is
// logged and the next one still runs. UI thread only; the collaborators must
// outlive the controller, and the controller must outlive its pending saves
// and loads (it lives as long as the process).
//
// Operations never throw at their caller: a refused input (beat unit, accent
// index, enumeration name) reaches QML as a JavaScript error, or the "Zone"
// log when no script called. The asynchronous C++ operations (tasks) fail
// through co_await; their QML forms send failures to the "Zone" log.
class MetronomeScreenController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application provides the metronome screen controller.")
    Q_PROPERTY(zentrik::QmlMetronomeScreenState state READ qmlState NOTIFY stateChanged)

public:
    // Taps are forgotten after this long without a tap.
    static constexpr std::chrono::seconds tapTempoResetDelay{4};

    MetronomeScreenController(IAudioEngine &engine, MetronomeSettingsRepository &settings,
                              PresetRepository &presets, TapTempoDetector &tapTempoDetector,
                              TapTempoResetScheduler &tapTempoResetScheduler, QObject *parent = nullptr);
    ~MetronomeScreenController() override;

    const MetronomeScreenState &state() const { return _state; }
    QmlMetronomeScreenState qmlState() const { return QmlMetronomeScreenState(_state); }

    // Replaces the state with the stored settings and applies their master
    // volume and click sound set to a running engine. Failures are logged
    // ("Failed to load persisted metronome settings. Using defaults."), never
    // raised; nothing is saved.
    QCoro::Task<void> loadPersistedSettings();

    // Clamped to 20..320. By default (the tempo control) tap-tempo progress is
    // cleared as well; tap tempo itself keeps it.
    Q_INVOKABLE void setBpm(qint64 bpm, bool clearTapProgress = true);
    // Registers a tap and restarts the 4 s reset. From the fourth tap held on
    // the tempo follows the taps; answers that tempo, or null before.
    Q_INVOKABLE QVariant tapTempo();
    // Clamped to 1..32; the accent list is fitted to the new count.
    Q_INVOKABLE void setBeatsPerBar(qint64 beatsPerBar);
    // One of 1, 2, 4, 8, 16, 32; any other value is refused and changes nothing.
    Q_INVOKABLE void setBeatUnit(qint64 beatUnit);
    void setSubdivision(Subdivision subdivision);
    Q_INVOKABLE void setSubdivision(const QString &subdivisionName);
    // An index outside the accent list is refused and changes nothing.
    void setAccentAt(qint64 beatIndex, AccentLevel accent);
    Q_INVOKABLE void setAccentAt(qint64 beatIndex, const QString &accentName);
    // Clamped to 0..100; a running engine takes the new volume at once.
    Q_INVOKABLE void setMasterVolumePercent(qint64 percent);
    // The latest call wins: a call overtaken while the engine loads its set
    // ends without effect. A failed load or selection is logged at SEVERE and
    // keeps the previous set; it is never raised.
    QCoro::Task<void> setClickSoundSet(ClickSoundSet soundSet);
    Q_INVOKABLE void setClickSoundSet(const QString &soundSetName);

    // Stores the current settings as a new preset under the trimmed name and
    // marks it applied. A blank name, or a preset the store refuses, fails and
    // changes nothing.
    QCoro::Task<void> saveCurrentPreset(std::string name);
    Q_INVOKABLE void saveCurrentPreset(const QString &name, const QJSValue &onSaved = QJSValue());
    // Takes the preset's settings (its interval settings only when it has
    // some) and marks it applied; tap tempo and the engine are left alone.
    void applyPreset(const MetronomePreset &preset);
    // Stores the preset again under the trimmed name; the state is unchanged.
    QCoro::Task<void> renamePreset(MetronomePreset preset, std::string name);
    // Deleting the applied preset also clears the mark.
    QCoro::Task<void> deletePreset(std::string presetId);
    Q_INVOKABLE void deletePreset(const QString &presetId, const QJSValue &onDeleted = QJSValue());

    // Off discards the interval settings; on keeps present ones or starts from
    // the defaults. The editors below change nothing while training is off.
    Q_INVOKABLE void setIntervalModeEnabled(bool enabled);
    // The interval settings in force, none while training is off.
    std::optional<IntervalSettings> effectiveIntervalSettings() const { return _state.intervalSettings(); }
    Q_INVOKABLE void setIntervalDurationMinutes(qint64 minutes);
    Q_INVOKABLE void setIntervalDurationSeconds(qint64 seconds);
    Q_INVOKABLE void setBpmStepEnabled(bool enabled);
    Q_INVOKABLE void incrementBpmStep();
    Q_INVOKABLE void decrementBpmStep();
    Q_INVOKABLE void setMaximumDurationEnabled(bool enabled);
    Q_INVOKABLE void setMaximumDurationMinutes(qint64 minutes);
    Q_INVOKABLE void setMaximumDurationSeconds(qint64 seconds);

signals:
    void stateChanged();

private:
    void replaceState(MetronomeScreenState state);
    // Replaces the state and appends a save of it to the save chain.
    void replaceAndPersist(MetronomeScreenState state);
    QCoro::Task<void> runSaveChain();
    QCoro::Task<void> applyAudioState(MetronomeScreenState state);
    void clearTapTempoProgress(bool updateState);
    template <typename Change>
    void updateIntervalSettings(Change change);
    // Runs a command; a refusal goes to the calling script or the zone.
    template <typename Command>
    void refusingToCaller(Command command);
    void raiseToCaller(const std::exception_ptr &error);
    // Runs a task for QML: `onDone` is called after success, a failure goes to the zone.
    void runForQml(QCoro::Task<void> task, QJSValue onDone);

    IAudioEngine &_engine;
    MetronomeSettingsRepository &_settings;
    PresetRepository &_presets;
    TapTempoDetector &_tapTempoDetector;
    TapTempoResetScheduler &_tapTempoResetScheduler;

    MetronomeScreenState _state = MetronomeScreenState::initial();
    std::unique_ptr<TapTempoResetTask> _pendingTapTempoReset;
    std::uint64_t _clickSoundSetGeneration = 0;
    std::deque<MetronomeScreenState> _unsavedStates;
    bool _saveChainRunning = false;
};

}  // namespace zentrik
