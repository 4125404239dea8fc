/*
 * Supplies a provider container with replacements for the services and lets a test prepare them,
 * hold them back and read what reached them. overrides() ties the container to members of the
 * fixture and to functions that capture it, so the fixture has to outlive the container. The
 * container in turn is handed back through a plain pointer, which must be set before the mixer can
 * be loaded. A test usually sets answers first, then works the screen, and finally reads the
 * recorded calls or files.
 */
#pragma once

// The settings screen over fakes: the audio engine, the settings stores, the
// device service, the update check, the browser and the file dialogs, with
// the database in a temporary file. QML drives them through the singleton
// SettingsFixture (module Zentrik.SettingsTest).

#include "app/app_root_providers.h"
#include "core/backup/backup_file.h"
#include "core/db/app_database.h"
#include "core/providers/app_providers.h"
#include "core/providers/app_variant.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"
#include "features/settings/settings_providers.h"

#include "features/settings/fake_backup_dialogs.h"
#include "support/fake_audio_device_service.h"
#include "support/fake_audio_engine.h"
#include "support/fake_settings_repositories.h"
#include "support/operation_gate.h"
#include "support/recording_url_opener.h"

#include "async/unawaited.h"

#include <QObject>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>
#include <vector>

namespace zentrik::testing {

// The properties have no change signal, so a QML binding to them does not update by itself; a test
// has to read them again after each step.
class SettingsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(int updateChecks READ updateChecks)
    Q_PROPERTY(QString lastOpenedUrl READ lastOpenedUrl)

public:
    int updateChecks() const { return _updateChecks; }
    QString lastOpenedUrl() const {
        // Empty when nothing was opened, since back() on an empty list is undefined.
        return opener.opened.empty() ? QString() : opener.opened.back().toString();
    }

    // The mixer's store holds these percentages; the mixer loads them.
    Q_INVOKABLE void loadMixerVolumes(int metronome, int song, int cue, int transition) {
        // Stored before the load is started, as the load is what brings these values into the
        // mixer. The load is not awaited, so the caller must not count on it being done when this
        // returns. The container has to be set by then.
        mixerStore.setStored(AudioMixerState({.metronomeVolumePercent = metronome,
                                              .songVolumePercent = song,
                                              .cueVolumePercent = cue,
                                              .transitionVolumePercent = transition}));
        zt::async::unawaited(container->read(audioMixerControllerProvider).loadPersistedSettings());
    }
    // The song volumes the mixer saved, in order.
    Q_INVOKABLE QVariantList savedSongVolumes() const {
        QVariantList volumes;
        for (const AudioMixerState &state : mixerStore.saveRequests())
            volumes.append(QVariant::fromValue(state.songVolumePercent()));
        return volumes;
    }
    // Makes one device per id, named after it: "3" becomes "Device 3". The list replaces the
    // earlier one.
    Q_INVOKABLE void setDevices(const QStringList &ids, const QString &failingId) {
        std::vector<AudioOutputDevice> devices;
        for (const QString &id : ids)
            devices.push_back({id.toStdString(), ("Device " + id).toStdString(), false});
        devices_.setDevices(std::move(devices));
        devices_.setFailingDevice(failingId.toStdString());
    }
    Q_INVOKABLE void holdUpdateCheck() { updateGate.hold(); }
    Q_INVOKABLE void releaseUpdateCheck() { updateGate.release(); }
    // Save and open dialogs answer a file of the temporary folder ("" cancels).
    Q_INVOKABLE void answerDialogsWith(const QString &saveName, const QString &openName) {
        // The name becomes a full path in the temporary folder, and the dialog repeats this answer
        // until the next call. No value is how a dialog reports that it was cancelled.
        saveDialog.answer =
            saveName.isEmpty() ? std::nullopt : std::optional(folder.filePath(saveName).toStdString());
        openDialog.answer =
            openName.isEmpty() ? std::nullopt : std::optional(folder.filePath(openName).toStdString());
    }
    // Goes through the same backup file functions as the backup tests, with names taken relative
    // to the temporary folder.
    Q_INVOKABLE void writeFile(const QString &name, const QString &text) {
        writeBackupFile(folder.filePath(name), text.toStdString());
    }
    Q_INVOKABLE QString readFile(const QString &name) const {
        return QString::fromStdString(readBackupFile(folder.filePath(name)));
    }

    QCoro::Task<UpdateCheckResult> check() {
        // Counted before the wait, so QML can see that a check has begun while it is still held.
        // The result is read after the gate, so a change made meanwhile still applies.
        ++_updateChecks;
        co_await updateGate.enter();
        // A copy: QCoro moves from what is co_returned.
        UpdateCheckResult result = updateResult;
        co_return result;
    }

    // The container's overrides: every service above, for the variant.
    std::vector<zt::providers::Override> overrides(AppVariant variant) {
        // Most services are members passed as instances, so what the screen does to them can be
        // read from the fixture. The database is made by a function instead and belongs to whoever
        // holds the shared pointer; its file lies in the temporary folder.
        return {
            appVariantProvider.overrideWithValue(variant),
            appDatabaseProvider.overrideWith([this](zt::providers::Ref &) {
                return std::make_shared<AppDatabase>(folder.filePath("zentrik.sqlite").toStdString());
            }),
            audioEngineProvider.overrideWithInstance(engine),
            mixerSettingsRepositoryProvider.overrideWithInstance(mixerStore),
            metronomeSettingsRepositoryProvider.overrideWithInstance(metronomeStore),
            audioDeviceServiceProvider.overrideWithInstance(devices_),
            urlOpenerProvider.overrideWithInstance(opener),
            updateCheckProvider.overrideWithValue(UpdateCheck([this] { return check(); })),
            saveFileDialogProvider.overrideWithInstance(saveDialog),
            openFileDialogProvider.overrideWithInstance(openDialog),
        };
    }

    // Declared first and therefore destroyed last of the members, which removes the folder and its
    // files.
    QTemporaryDir folder;
    FakeAudioEngine engine;
    FakeMixerSettingsRepository mixerStore;
    FakeMetronomeSettingsRepository metronomeStore;
    FakeAudioDeviceService devices_;
    RecordingUrlOpener opener;
    FakeSaveFileDialog saveDialog;
    FakeOpenFileDialog openDialog;
    OperationGate updateGate;
    // Unless a test sets another result, a check ends as failed.
    UpdateCheckResult updateResult{UpdateCheckResult::Status::checkFailed, std::nullopt, "offline"};
    // Not owned, and null until whoever creates the container sets it.
    zt::providers::Container *container = nullptr;

private:
    int _updateChecks = 0;
};

}  // namespace zentrik::testing
