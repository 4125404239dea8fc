// The backup flows over the real database in a temporary file, real files and
// fake dialogs.

#include "features/settings/settings_screen_controller.h"

#include "core/backup/backup_file.h"
#include "core/errors.h"

#include "fake_backup_dialogs.h"
#include "repository_test.h"
#include "support/in_memory_preset_repository.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

namespace zentrik {
namespace {

using namespace testing;

std::string contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "missing";
}

// How many records `logger` logged with `message`.
std::size_t logged(const LogCapture &log, const std::string &logger, const std::string &message) {
    std::size_t count = 0;
    for (const auto &record : log.records())
        count += record.loggerName == logger && record.message == message;
    return count;
}

// Files larger than `bytes` cannot be written while it lives: a full disk,
// also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _saved{};
    void (*_previousHandler)(int) = nullptr;
};

class SettingsScreenControllerTest : public RepositoryTest {
protected:
    SettingsScreenControllerTest() {
        runTask(songs.saveSong(plainSong("s1", at(1700000000), "Señorita ☕ Ünïcødé")));
        runTask(setlists.saveSetlist(sampleSetlist("l1")));
        runTask(presets.savePreset(samplePreset("p1", "Ballad")));
    }

    // Confirms with `answer` and counts the questions.
    SettingsScreenController::Confirm confirmWith(bool answer) {
        return [this, answer]() -> QCoro::Task<bool> {
            ++confirmations;
            co_return answer;
        };
    }
    // Everything the library holds, as one backup document.
    std::string library() { return runTask(exporter.exportJson()); }
    QString pathOf(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    JsonBackupExporter exporter{songs, setlists, presets, [] { return at(1714588200); }};
    JsonBackupRestorer restorer{*database};
    FakeSaveFileDialog saveDialog;
    FakeOpenFileDialog openDialog;
    SettingsScreenController controller{exporter, restorer, saveDialog, openDialog};
    int confirmations = 0;
    LogCapture log;
};

TEST_F(SettingsScreenControllerTest, ExportWritesTheWholeLibraryAsUtf8ToTheChosenPath) {
    saveDialog.answer = pathOf("mine.json").toStdString();
    QSignalSpy changes(&controller, &SettingsScreenController::stateChanged);

    runTask(controller.exportBackup());

    ASSERT_EQ(saveDialog.asked.size(), 1u);
    EXPECT_EQ(saveDialog.asked[0].title, "Save Backup");
    EXPECT_EQ(saveDialog.asked[0].suggestedFileName, "Zentrik-Backup.json");
    EXPECT_EQ(saveDialog.asked[0].extensions, std::vector<std::string>{"json"});
    const std::string written = contentsOf(pathOf("mine.json"));
    EXPECT_EQ(written, library());
    EXPECT_NE(written.find("Señorita ☕ Ünïcødé"), std::string::npos);
    EXPECT_FALSE(controller.state().isExporting());
    EXPECT_EQ(controller.state().successMessage(), QStringLiteral("Backup exported successfully."));
    EXPECT_EQ(controller.state().errorMessage(), std::nullopt);
    EXPECT_GE(changes.count(), 2);
}

TEST_F(SettingsScreenControllerTest, CancelledDialogsAndADeclinedConfirmationEndWithNoMessageAndNoChange) {
    const std::string before = library();
    writeBackupFile(pathOf("other.json"), R"({"version": 1, "songs": [], "setlists": [], "presets": []})");

    // An earlier outcome is cleared by the next flow.
    saveDialog.answer = std::nullopt;
    runTask(controller.exportBackup());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) == QStringList{"other.json"});

    openDialog.answer = std::nullopt;
    runTask(controller.importBackup(confirmWith(true)));
    EXPECT_EQ(confirmations, 0);

    openDialog.answer = pathOf("other.json").toStdString();
    runTask(controller.importBackup(confirmWith(false)));
    EXPECT_EQ(confirmations, 1);

    EXPECT_EQ(library(), before);
    EXPECT_FALSE(controller.state().isExporting());
    EXPECT_FALSE(controller.state().isImporting());
    EXPECT_EQ(controller.state().errorMessage(), std::nullopt);
    EXPECT_EQ(controller.state().successMessage(), std::nullopt);
    EXPECT_EQ(logged(log, "SettingsScreenController", "Failed to import backup."), 0u);
}

TEST_F(SettingsScreenControllerTest, AFailedExportSaysWhyAndLeavesAnEarlierBackupWhole) {
    const QString path = pathOf("Zentrik-Backup.json");
    writeBackupFile(path, "{\"earlier\": true}");
    saveDialog.answer = path.toStdString();
    {
        const FileSizeLimit diskFull(64);
        runTask(controller.exportBackup());
    }
    EXPECT_EQ(contentsOf(path), "{\"earlier\": true}");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zentrik-Backup.json"});
    ASSERT_TRUE(controller.state().errorMessage());
    EXPECT_TRUE(
        controller.state().errorMessage()->startsWith("Export failed: Could not write the backup to "))
        << controller.state().errorMessage()->toStdString();
    EXPECT_FALSE(controller.state().isExporting());
    EXPECT_TRUE(logged(log, "SettingsScreenController", "Failed to export backup.") == 1);

    // The exporter's own failure.
    InMemorySongRepository failingSongs;
    InMemorySetlistRepository noSetlists;
    InMemoryPresetRepository noPresets;
    failingSongs.gate("getAllSongs").failWith(StateError("The library is closed."));
    JsonBackupExporter failingExporter(failingSongs, noSetlists, noPresets);
    SettingsScreenController failing(failingExporter, restorer, saveDialog, openDialog);
    runTask(failing.exportBackup());
    EXPECT_EQ(failing.state().errorMessage(),
              QStringLiteral("Export failed: Bad state: The library is closed."));
    EXPECT_EQ(saveDialog.asked.size(), 1u);
}

TEST_F(SettingsScreenControllerTest, ImportingAFileThatIsNoBackupSaysWhyAndChangesNothing) {
    const std::string before = library();
    for (const auto &[name, contents] : std::vector<std::pair<QString, std::string>>{
             {"text.json", "these are my song notes"}, {"array.json", "[1, 2, 3]"}, {"empty.json", ""}}) {
        SCOPED_TRACE(name.toStdString());
        writeBackupFile(pathOf(name), contents);
        openDialog.answer = pathOf(name).toStdString();

        runTask(controller.importBackup(confirmWith(true)));

        ASSERT_TRUE(controller.state().errorMessage());
        EXPECT_TRUE(controller.state().errorMessage()->startsWith("Import failed: "));
        EXPECT_GT(controller.state().errorMessage()->size(), QStringLiteral("Import failed: ").size());
        EXPECT_EQ(controller.state().successMessage(), std::nullopt);
        EXPECT_FALSE(controller.state().isImporting());
        EXPECT_EQ(library(), before);
    }
    EXPECT_TRUE(logged(log, "SettingsScreenController", "Failed to import backup.") == 3);

    openDialog.answer = pathOf("missing.json").toStdString();
    runTask(controller.importBackup(confirmWith(true)));
    EXPECT_TRUE(controller.state().errorMessage()->startsWith("Import failed: "));
    EXPECT_EQ(library(), before);
}

TEST_F(SettingsScreenControllerTest, AnExportedBackupRestoresTheLibrary) {
    saveDialog.answer = pathOf("backup.json").toStdString();
    runTask(controller.exportBackup());
    const std::string exported = library();
    runTask(songs.deleteSong("s1"));
    runTask(presets.savePreset(samplePreset("p2", "Extra")));
    ASSERT_NE(library(), exported);

    openDialog.answer = pathOf("backup.json").toStdString();
    runTask(controller.importBackup(confirmWith(true)));

    EXPECT_EQ(library(), exported);
    EXPECT_EQ(controller.state().successMessage(), QStringLiteral("Backup restored successfully."));
    EXPECT_EQ(controller.state().errorMessage(), std::nullopt);
    EXPECT_EQ(openDialog.asked.back().extensions, std::vector<std::string>{"json"});
}

TEST_F(SettingsScreenControllerTest, TheScreensImportAsksThroughTheStateAndEachFlowKeepsItsOwnFlag) {
    writeBackupFile(pathOf("backup.json"), library());
    openDialog.answer = pathOf("backup.json").toStdString();
    saveDialog.answer = pathOf("export.json").toStdString();

    controller.startImport();
    ASSERT_TRUE(controller.state().isConfirmingImport());
    EXPECT_TRUE(controller.state().isImporting());
    controller.startImport();  // already asking: no second question

    runTask(controller.exportBackup());
    EXPECT_EQ(controller.state().successMessage(), QStringLiteral("Backup exported successfully."));
    EXPECT_TRUE(controller.state().isImporting());

    controller.answerImportConfirmation(false);
    EXPECT_FALSE(controller.state().isConfirmingImport());
    QCoreApplication::processEvents();  // the answer reaches the waiting import
    EXPECT_FALSE(controller.state().isImporting());
    // A declined import adds no message and the export's stays.
    EXPECT_EQ(controller.state().successMessage(), QStringLiteral("Backup exported successfully."));
    EXPECT_EQ(openDialog.asked.size(), 1u);
    controller.answerImportConfirmation(true);  // nothing asked: ignored
    EXPECT_FALSE(controller.state().isImporting());
}

TEST(SettingsScreenStateTest, CopyWithKeepsOmittedFieldsAndClearFlagsWin) {
    const SettingsScreenState state({.isExporting = true, .errorMessage = QStringLiteral("e")});
    const SettingsScreenState changed =
        state.copyWith({.isImporting = true, .successMessage = QStringLiteral("s")});
    EXPECT_TRUE(changed.isExporting());
    EXPECT_TRUE(changed.isImporting());
    EXPECT_EQ(changed.errorMessage(), QStringLiteral("e"));
    EXPECT_EQ(changed.successMessage(), QStringLiteral("s"));
    const SettingsScreenState cleared = changed.copyWith(
        {.errorMessage = QStringLiteral("x"), .clearErrorMessage = true, .clearSuccessMessage = true});
    EXPECT_EQ(cleared.errorMessage(), std::nullopt);
    EXPECT_EQ(cleared.successMessage(), std::nullopt);
    EXPECT_EQ(cleared.errorText(), QString());
}

}  // namespace
}  // namespace zentrik
