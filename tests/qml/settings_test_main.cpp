// Qt Quick Test runner for the settings screen: each engine gets an App over a
// container whose audio engine, settings stores, device service, update check,
// browser and file dialogs are fakes, and whose database is a temporary file.
// The variant is desktop unless ZENTRIK_TEST_MOBILE is defined. QML drives the
// fakes through the singleton SettingsFixture.

#include "core/app/app.h"
#include "core/app/app_root_providers.h"
#include "core/backup/backup_file.h"
#include "core/db/app_database.h"
#include "core/providers/app_providers.h"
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
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

namespace zentrik::testing {

class SettingsFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(int updateChecks READ updateChecks)
    Q_PROPERTY(QString lastOpenedUrl READ lastOpenedUrl)

public:
    int updateChecks() const { return _updateChecks; }
    QString lastOpenedUrl() const { return opener.opened.empty() ? QString() : opener.opened.back().toString(); }

    // The mixer's store holds these percentages; the mixer loads them.
    Q_INVOKABLE void loadMixerVolumes(int metronome, int song, int cue, int transition) {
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
    Q_INVOKABLE void setDevices(const QStringList &ids, const QString &failingId) {
        std::vector<AudioOutputDevice> devices;
        for (const QString &id : ids) devices.push_back({id.toStdString(), ("Device " + id).toStdString(), false});
        devices_.setDevices(std::move(devices));
        devices_.setFailingDevice(failingId.toStdString());
    }
    Q_INVOKABLE void holdUpdateCheck() { updateGate.hold(); }
    Q_INVOKABLE void releaseUpdateCheck() { updateGate.release(); }
    // Save and open dialogs answer a file of the temporary folder ("" cancels).
    Q_INVOKABLE void answerDialogsWith(const QString &saveName, const QString &openName) {
        saveDialog.answer = saveName.isEmpty() ? std::nullopt : std::optional(folder.filePath(saveName).toStdString());
        openDialog.answer = openName.isEmpty() ? std::nullopt : std::optional(folder.filePath(openName).toStdString());
    }
    Q_INVOKABLE void writeFile(const QString &name, const QString &text) {
        writeBackupFile(folder.filePath(name), text.toStdString());
    }
    Q_INVOKABLE QString readFile(const QString &name) const {
        return QString::fromStdString(readBackupFile(folder.filePath(name)));
    }

    QCoro::Task<UpdateCheckResult> check() {
        ++_updateChecks;
        co_await updateGate.enter();
        co_return UpdateCheckResult{UpdateCheckResult::Status::checkFailed, std::nullopt, "offline"};
    }

    QTemporaryDir folder;
    FakeAudioEngine engine;
    FakeMixerSettingsRepository mixerStore;
    FakeMetronomeSettingsRepository metronomeStore;
    FakeAudioDeviceService devices_;
    RecordingUrlOpener opener;
    FakeSaveFileDialog saveDialog;
    FakeOpenFileDialog openDialog;
    OperationGate updateGate;
    zt::providers::Container *container = nullptr;

private:
    int _updateChecks = 0;
};

class SettingsTestSetup : public QObject {
    Q_OBJECT

public:
    SettingsTestSetup() {
        _fixture.container = &_container;
        qmlRegisterSingletonInstance("Zentrik.SettingsTest", 1, 0, "SettingsFixture", &_fixture);
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { _app.attachTo(*engine); }

private:
    SettingsFixture _fixture;
    zt::providers::Container _container{{
#ifdef ZENTRIK_TEST_MOBILE
        appVariantProvider.overrideWithValue(AppVariant::mobile),
#else
        appVariantProvider.overrideWithValue(AppVariant::desktop),
#endif
        appDatabaseProvider.overrideWith([this](zt::providers::Ref &) {
            return std::make_shared<AppDatabase>(_fixture.folder.filePath("zentrik.sqlite").toStdString());
        }),
        audioEngineProvider.overrideWithInstance(_fixture.engine),
        mixerSettingsRepositoryProvider.overrideWithInstance(_fixture.mixerStore),
        metronomeSettingsRepositoryProvider.overrideWithInstance(_fixture.metronomeStore),
        audioDeviceServiceProvider.overrideWithInstance(_fixture.devices_),
        urlOpenerProvider.overrideWithInstance(_fixture.opener),
        updateCheckProvider.overrideWithValue(UpdateCheck([this] { return _fixture.check(); })),
        saveFileDialogProvider.overrideWithInstance(_fixture.saveDialog),
        openFileDialogProvider.overrideWithInstance(_fixture.openDialog),
    }};
    App _app{_container};
};

}  // namespace zentrik::testing

QUICK_TEST_MAIN_WITH_SETUP(zentrik_settings_qml, zentrik::testing::SettingsTestSetup)

#include "settings_test_main.moc"
