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
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace zentrik {
namespace {

using namespace testing;

// A file that cannot be opened gives "missing" and not an empty text, so it cannot pass for an
// empty file in a comparison.
std::string contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "missing";
}

// How many records `logger` logged with `message`.
std::size_t logged(const LogCapture &log, const std::string &logger, const std::string &message) {
    std::size_t count = 0;
    // Each comparison adds 1 or 0. Matching on both logger and message keeps records from
    // elsewhere out of the count.
    for (const auto &record : log.records())
        count += record.loggerName == logger && record.message == message;
    return count;
}

// Files larger than `bytes` cannot be written while it lives: a full disk,
// also for root.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignoring the signal
    // makes the write fail with an error instead, as the code under test would see on a full disk.
    // The limit holds for the whole process, so an object of this type should live as briefly as
    // possible.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starts from the saved limits and lowers just the soft one. The hard limit stays, so the
        // destructor can raise the soft limit again without special rights.
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back before the handler, so there is no moment when the low limit applies
        // and the signal could end the process.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _saved{};
    void (*_previousHandler)(int) = nullptr;
};

class SettingsScreenControllerTest : public RepositoryTest {
protected:
    // Fills the repositories of the base class with one song, one setlist and one preset. The
    // accents and the symbol in the title are there for the UTF-8 check of the export.
    SettingsScreenControllerTest() {
        runTask(songs.saveSong(plainSong("s1", at(1700000000), "Señorita ☕ Ünïcødé")));
        runTask(setlists.saveSetlist(sampleSetlist("l1")));
        runTask(presets.savePreset(samplePreset("p1", "Ballad")));
    }

    // Confirms with `answer` and counts the questions.
    SettingsScreenController::Confirm confirmWith(bool answer) {
        return [this, answer]() -> QCoro::Task<bool> {
            // Counted before answering, so a refusal counts as a question too.
            ++confirmations;
            co_return answer;
        };
    }
    // Everything the library holds, as one backup document.
    std::string library() { return runTask(exporter.exportJson()); }
    QString pathOf(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    // The clock stands still, so two exports of an unchanged library are equal as text. The
    // comparisons with library() depend on this.
    JsonBackupExporter exporter{songs, setlists, presets, [] { return at(1714588200); }};
    // Restoring works on the database itself, while the exporter reads through the repositories
    // over it.
    JsonBackupRestorer restorer{*database};
    FakeSaveFileDialog saveDialog;
    FakeOpenFileDialog openDialog;
    SettingsScreenController controller{exporter, restorer, saveDialog, openDialog};
    int confirmations = 0;
    LogCapture log;
};

TEST_F(SettingsScreenControllerTest, ExportWritesTheWholeLibraryAsUtf8ToTheChosenPath) {
    saveDialog.answer = pathOf("mine.json").toStdString();
    // Watches from before the flow, so that the change to busy is seen as well as the one at the
    // end. The count is checked as at least 2, which leaves room for more steps between.
    QSignalSpy changes(&controller, &SettingsScreenController::stateChanged);

    runTask(controller.exportBackup());

    ASSERT_EQ(saveDialog.asked.size(), 1u);
    EXPECT_EQ(saveDialog.asked[0].title, "Save Backup");
    EXPECT_EQ(saveDialog.asked[0].suggestedFileName, "Zentrik-Backup.json");
    EXPECT_EQ(saveDialog.asked[0].extensions, std::vector<std::string>{"json"});
    const std::string written = contentsOf(pathOf("mine.json"));
    // Compares the file with a second export, made after the first, byte for byte.
    EXPECT_EQ(written, library());
    // Looks for the title as raw UTF-8; with its characters written as escapes it would not be
    // found.
    EXPECT_NE(written.find("Señorita ☕ Ünïcødé"), std::string::npos);
    EXPECT_FALSE(controller.state().isExporting());
    EXPECT_EQ(controller.state().successMessage(), QStringLiteral("Backup exported successfully."));
    EXPECT_EQ(controller.state().errorMessage(), std::nullopt);
    EXPECT_GE(changes.count(), 2);
}

TEST_F(SettingsScreenControllerTest, CancelledDialogsAndADeclinedConfirmationEndWithNoMessageAndNoChange) {
    const std::string before = library();
    // A file that can be chosen but is not the seeded library. If the refusal further down were
    // ignored, the flow would leave a success or an error message, and both are checked to be
    // absent.
    writeBackupFile(pathOf("other.json"), R"({"version": 1, "songs": [], "setlists": [], "presets": []})");

    // An earlier outcome is cleared by the next flow.
    saveDialog.answer = std::nullopt;
    runTask(controller.exportBackup());
    // The one file in the folder is the one written above, so the cancelled export created
    // nothing.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) == QStringList{"other.json"});

    openDialog.answer = std::nullopt;
    runTask(controller.importBackup(confirmWith(true)));
    // Without a chosen file the flow ends before it asks. In the next import a file is chosen, so
    // the question is asked once and answered with no.
    EXPECT_EQ(confirmations, 0);

    openDialog.answer = pathOf("other.json").toStdString();
    runTask(controller.importBackup(confirmWith(false)));
    EXPECT_EQ(confirmations, 1);

    EXPECT_EQ(library(), before);
    EXPECT_FALSE(controller.state().isExporting());
    EXPECT_FALSE(controller.state().isImporting());
    EXPECT_EQ(controller.state().errorMessage(), std::nullopt);
    EXPECT_EQ(controller.state().successMessage(), std::nullopt);
    // Declining is an ordinary end and is not logged as a failure.
    EXPECT_EQ(logged(log, "SettingsScreenController", "Failed to import backup."), 0u);
}

TEST_F(SettingsScreenControllerTest, AFailedExportSaysWhyAndLeavesAnEarlierBackupWhole) {
    const QString path = pathOf("Zentrik-Backup.json");
    writeBackupFile(path, "{\"earlier\": true}");
    saveDialog.answer = path.toStdString();
    {
        // The earlier backup has 17 bytes and fits, while the export of the seeded library goes
        // beyond 64. The braces end the limit before the checks below read and list files.
        const FileSizeLimit diskFull(64);
        runTask(controller.exportBackup());
    }
    EXPECT_EQ(contentsOf(path), "{\"earlier\": true}");
    // Hidden files are listed too, so a partly written temporary file left beside the backup would
    // show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Zentrik-Backup.json"});
    ASSERT_TRUE(controller.state().errorMessage());
    // Compares the beginning alone, because the rest of the message depends on the temporary path
    // and the system's reason.
    EXPECT_TRUE(
        controller.state().errorMessage()->startsWith("Export failed: Could not write the backup to "))
        << controller.state().errorMessage()->toStdString();
    EXPECT_FALSE(controller.state().isExporting());
    EXPECT_TRUE(logged(log, "SettingsScreenController", "Failed to export backup.") == 1);

    // The exporter's own failure.
    InMemorySongRepository failingSongs;
    InMemorySetlistRepository noSetlists;
    InMemoryPresetRepository noPresets;
    // The first read of the songs throws, so this exporter fails before there is any text to save.
    failingSongs.gate("getAllSongs").failWith(StateError("The library is closed."));
    JsonBackupExporter failingExporter(failingSongs, noSetlists, noPresets);
    SettingsScreenController failing(failingExporter, restorer, saveDialog, openDialog);
    runTask(failing.exportBackup());
    EXPECT_EQ(failing.state().errorMessage(),
              QStringLiteral("Export failed: Bad state: The library is closed."));
    // Still the one question of the first export: the document is made before the dialog opens, so
    // a failing exporter does not ask for a path.
    EXPECT_EQ(saveDialog.asked.size(), 1u);
}

TEST_F(SettingsScreenControllerTest, ImportingAFileThatIsNoBackupSaysWhyInASentenceAndChangesNothing) {
    const std::string before = library();
    const auto path = [&](const char *name) { return pathOf(QString::fromLatin1(name)); };
    writeBackupFile(path("notes.json"), "My song notes");
    writeBackupFile(path("array.json"), "[1, 2, 3]");
    writeBackupFile(path("empty.json"), "");
    writeBackupFile(path("broken.json"), "{\n  \"schemaVersion\": 1,\n}");
    // Nobody writes to this pipe, so simply opening it for reading would block the test. Getting
    // the message shows that the kind of file was checked first.
    ASSERT_EQ(::mkfifo(path("pipe.json").toLocal8Bit().constData(), 0600), 0);
    // The name looks like an ordinary file but leads to a device that never ends, so the check has
    // to follow the link.
    ASSERT_EQ(::symlink("/dev/zero", path("zero.json").toLocal8Bit().constData()), 0);
    QFile huge(path("huge.json"));  // sparse: takes no disk
    // One byte over the limit, the smallest size that must be refused. Resizing sets the length
    // without writing the content.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(backupFileMaxBytes) + 1));
    huge.close();
    const auto couldNotRead = [&](const char *name, const char *why) {
        return "Import failed: Could not read the backup " + path(name) + ": " + why;
    };
    // The first three fail as JSON and report a position. The array is valid JSON with the wrong
    // root, so it gets another message. The next three are refused because of what kind of file
    // they are or their size, and missing.json is never created.
    const std::vector<std::pair<const char *, QString>> cases{
        {"notes.json",
         "Import failed: This file is not a Zentrik backup: it is not valid JSON (line 1, column 1)."},
        {"empty.json",
         "Import failed: This file is not a Zentrik backup: it is not valid JSON (line 1, column 1)."},
        {"broken.json",
         "Import failed: This file is not a Zentrik backup: it is not valid JSON (line 3, column 1)."},
        {"array.json", "Import failed: Format error: Backup root must be a JSON object."},
        {"pipe.json", couldNotRead("pipe.json", "it is not a file (a folder, a device or a pipe).")},
        {"zero.json", couldNotRead("zero.json", "it is not a file (a folder, a device or a pipe).")},
        {"huge.json",
         couldNotRead("huge.json", "it is larger than 256 MB, more than any Zentrik backup holds.")},
        {"missing.json", couldNotRead("missing.json", "No such file or directory")},
    };
    for (const auto &[name, message] : cases) {
        SCOPED_TRACE(name);
        openDialog.answer = path(name).toStdString();
        // Even with consent given, a file that is no backup must leave the library alone.
        runTask(controller.importBackup(confirmWith(true)));
        EXPECT_EQ(controller.state().errorText().toStdString(), message.toStdString());
        EXPECT_EQ(controller.state().successMessage(), std::nullopt);
        EXPECT_FALSE(controller.state().isImporting());
        EXPECT_EQ(library(), before);
    }
    // The same controller runs through all cases and logs one failure for each.
    EXPECT_EQ(logged(log, "SettingsScreenController", "Failed to import backup."), cases.size());
}

TEST_F(SettingsScreenControllerTest, AnExportedBackupRestoresTheLibrary) {
    saveDialog.answer = pathOf("backup.json").toStdString();
    runTask(controller.exportBackup());
    const std::string exported = library();
    // Changes the library both ways: a song is gone and a preset is added. Getting the exported
    // text back therefore means that restoring replaces the content and does not merge into it.
    runTask(songs.deleteSong("s1"));
    runTask(presets.savePreset(samplePreset("p2", "Extra")));
    // Makes sure there is a difference to undo; otherwise the comparison after the import would
    // prove nothing.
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
    EXPECT_TRUE(controller.state().isImporting()) << "busy from the start, while the file is read";
    // The file is read before the question appears, so the event loop has to run until the state
    // asks for confirmation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.state().isConfirmingImport(); }));
    controller.startImport();  // already asking: no second question

    // The export runs from start to end while the import still waits for its answer. It sets its
    // own message and leaves the import's busy flag alone.
    runTask(controller.exportBackup());
    EXPECT_EQ(controller.state().successMessage(), QStringLiteral("Backup exported successfully."));
    EXPECT_TRUE(controller.state().isImporting());

    controller.answerImportConfirmation(false);
    EXPECT_FALSE(controller.state().isConfirmingImport());
    QCoreApplication::processEvents();  // the answer reaches the waiting import
    EXPECT_FALSE(controller.state().isImporting());
    // A declined import adds no message and the export's stays.
    EXPECT_EQ(controller.state().successMessage(), QStringLiteral("Backup exported successfully."));
    // The second startImport() did not open another dialog either.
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
    // Gives a new error and the flag to clear it in one call: the flag wins and "x" is not kept.
    const SettingsScreenState cleared = changed.copyWith(
        {.errorMessage = QStringLiteral("x"), .clearErrorMessage = true, .clearSuccessMessage = true});
    EXPECT_EQ(cleared.errorMessage(), std::nullopt);
    EXPECT_EQ(cleared.successMessage(), std::nullopt);
    // errorText() turns a missing error into an empty string, so its reader needs no check for a
    // missing value.
    EXPECT_EQ(cleared.errorText(), QString());
}

}  // namespace
}  // namespace zentrik
