// A first start in a home folder that holds nothing of ours: the start-up path
// of the application over its real stores (the preferences file, the library
// database, the linked-audio folder) finds nothing, asks for nothing, logs no
// warning, and leaves the metronome section with its defaults.

#include "app/app_root_providers.h"
#include "app/audio_startup.h"
#include "app/router/app_routes.h"
#include "core/domain/audio_mixer_state.h"
#include "core/domain/metronome_screen_state.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"
#include "features/metronome/metronome_providers.h"
#include "support/fake_audio_engine.h"
#include "support/log_capture.h"
#include "support/root_overrides.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace zentrik {
namespace {

using namespace zentrik::testing;
using zt::providers::Container;

// Points the per-user folders at an empty scratch home for one test: HOME
// alone decides them on macOS, and on Linux once the XDG variables are unset.
class ScratchHome {
public:
    ScratchHome() {
        for (const char *name : variables)
            saved.emplace_back(name, qEnvironmentVariable(name), qEnvironmentVariableIsSet(name));
        qputenv("HOME", QFile::encodeName(home.path()));
        for (const char *name : variables)
            if (qstrcmp(name, "HOME") != 0) qunsetenv(name);
    }
    ~ScratchHome() {
        for (const auto &[name, value, wasSet] : saved) {
            if (wasSet)
                qputenv(name, value.toLocal8Bit());
            else
                qunsetenv(name);
        }
    }
    ScratchHome(const ScratchHome &) = delete;
    ScratchHome &operator=(const ScratchHome &) = delete;

    QString path() const { return home.path(); }
    // Everything that now lies in the home folder, relative to it.
    QStringList contents() const {
        QStringList found;
        QDirIterator entries(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) found << QDir(home.path()).relativeFilePath(entries.next());
        return found;
    }

private:
    static constexpr const char *variables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"};
    QTemporaryDir home;
    std::vector<std::tuple<const char *, QString, bool>> saved;
};

// The root's start-up, as the entry wires it.
void startAudioOf(Container &container) {
    runTask(runAudioStartup(
        container.read(audioEngineProvider), container.read(audioMixerControllerProvider),
        [&container] { return container.read(metronomeScreenControllerProvider).loadPersistedSettings(); }));
}

struct FirstRunFixture : ::testing::Test {
    FirstRunFixture() {
        // As the entry names them: the per-user folders are ".../Zentrik/Zentrik".
        QCoreApplication::setOrganizationName(QStringLiteral("Zentrik"));
        QCoreApplication::setApplicationName(QStringLiteral("Zentrik"));
    }

    ScratchHome home;
    FakeAudioEngine engine;
    Container container{
        rootOverrides(AppVariant::desktop, {audioEngineProvider.overrideWithInstance(engine)})};

    void startAudio() { startAudioOf(container); }
};

using FirstRunTest = FirstRunFixture;

TEST_F(FirstRunTest, AnEmptyHomeStartsOnTheMetronomeWithDefaultsAndNoWarning) {
    LogCapture log;
    startAudio();

    EXPECT_EQ(initialLocation, QStringLiteral("/metronome"));
    EXPECT_EQ(container.read(metronomeScreenControllerProvider).state(), MetronomeScreenState::initial());
    EXPECT_EQ(container.read(audioMixerControllerProvider).state(), AudioMixerState::initial());
    // The defaults reached the engine: 80 % master volume and the "tock" clicks.
    const auto operations = engine.operations();
    EXPECT_NE(std::ranges::find(operations, "selectClickSoundSet"), operations.end());
    EXPECT_NE(std::ranges::find(operations, "setMasterVolume"), operations.end());

    std::vector<std::string> warnings;
    for (const auto &record : log.records())
        if (record.level >= zt::log::levels::Warning) warnings.push_back(record.message);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(FirstRunTest, TheLibraryOpensEmptyAndIsCreatedInTheApplicationFolder) {
    startAudio();
    EXPECT_TRUE(runTask(container.read(songRepositoryProvider).getAllSongs()).empty());
    EXPECT_TRUE(runTask(container.read(setlistRepositoryProvider).getAllSetlists()).empty());
    EXPECT_TRUE(runTask(container.read(presetRepositoryProvider).getAllPresets()).empty());

    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(appData.startsWith(home.path() + "/")) << appData.toStdString();
    EXPECT_TRUE(appData.endsWith(QStringLiteral("/Zentrik/Zentrik"))) << appData.toStdString();
    EXPECT_TRUE(QFileInfo::exists(appData + "/zentrik.sqlite")) << home.contents().join(' ').toStdString();
}

TEST_F(FirstRunTest, AChangedSettingIsThereAtTheNextStart) {
    startAudio();
    container.read(metronomeScreenControllerProvider).setBpm(96);
    container.read(audioMixerControllerProvider).setCueVolumePercent(40);
    // The saves write the preferences file at once; their continuations are queued.
    QCoreApplication::processEvents();

    FakeAudioEngine nextEngine;
    Container next{
        rootOverrides(AppVariant::desktop, {audioEngineProvider.overrideWithInstance(nextEngine)})};
    startAudioOf(next);
    EXPECT_EQ(next.read(metronomeScreenControllerProvider).state().bpm(), 96);
    EXPECT_EQ(next.read(audioMixerControllerProvider).state().cueVolumePercent(), 40);
}

}  // namespace
}  // namespace zentrik
