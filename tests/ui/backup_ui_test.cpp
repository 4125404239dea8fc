// The library through a backup, in the real program driven through its
// window: songs, a setlist with a step and a preset are created, exported to a backup file chosen
// in the save dialog, deleted, imported again from the open dialog; the
// program quits with its quit keys and, started again, shows the library whole.

#include "ui/library_steps.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

using namespace std::chrono_literals;

TEST(BackupUiTest, ALibraryExportedDeletedAndImportedIsWholeAfterARestart) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
    ScratchHome home;
    // The path where the save dialog's proposed name must end up; it is checked on disk after the
    // export.
    const QString backupFile = QDir(home.documents()).filePath(QStringLiteral("Zentrik-Backup.json"));
    {
        // The scope ends the first program before the second starts, while `home` outlives both,
        // so the second start finds the data the first one left.
        ProgramDriver program(home);
        ASSERT_TRUE(program.start()) << program.lastError().toStdString() << program.output().toStdString();

        ASSERT_STEP(openSongs(program));
        ASSERT_STEP(createSong(program, QStringLiteral("Opener")));
        ASSERT_STEP(createSong(program, QStringLiteral("Ballad")));
        ASSERT_STEP(openSetlists(program));
        ASSERT_STEP(createSetlist(program, QStringLiteral("Friday Gig")));
        ASSERT_STEP(addSongToSetlist(program, QStringLiteral("Friday Gig"), QStringLiteral("Opener")));
        ASSERT_STEP(addSongToSetlist(program, QStringLiteral("Friday Gig"), QStringLiteral("Ballad")));
        // The subtitle counts the songs of the setlist, so this waits until both additions show
        // before the setlist is opened.
        ASSERT_STEP(program.waitProperty(setlistRow(QStringLiteral("Friday Gig")), QStringLiteral("subtitle"),
                                         QStringLiteral("2 songs")));
        ASSERT_STEP(openSetlist(program, QStringLiteral("Friday Gig")));
        // Position 0 and 3 bars are what the last part of the test looks for again, as "3 bars"
        // below the first setlist item.
        ASSERT_STEP(addCountInStep(program, 0, 3));
        ASSERT_STEP(openPresets(program));
        ASSERT_STEP(createPreset(program, QStringLiteral("Warm-up")));

        // Export: the save dialog proposes Documents/Zentrik-Backup.json.
        ASSERT_STEP(openSettings(program));
        ASSERT_STEP(program.click(QStringLiteral("sectionHeader:data")));
        ASSERT_STEP(program.click(QStringLiteral("exportBackupButton")));
        // Waiting for the proposed name also makes sure that the dialog is up before Save is
        // pressed.
        ASSERT_STEP(
            program.waitText(QStringLiteral("fileNameTextField"), QStringLiteral("Zentrik-Backup.json")));
        ASSERT_STEP(program.click(QStringLiteral("text=Save")));
        ASSERT_STEP(program.waitText(QStringLiteral("backupSuccess"),
                                     QStringLiteral("Backup exported successfully.")));
        // The message alone would not prove that a file was written at the expected place.
        ASSERT_TRUE(QFile::exists(backupFile));

        // Everything goes.
        ASSERT_STEP(openSongs(program));
        // The deletions come after the export, so that the songs, setlist and preset seen later
        // have to come from the backup file.
        ASSERT_STEP(deleteSong(program, QStringLiteral("Opener")));
        ASSERT_STEP(deleteSong(program, QStringLiteral("Ballad")));
        // The empty state shows that no song is left before the import, so a song found afterwards
        // was restored.
        ASSERT_STEP(program.waitShown(QStringLiteral("songsEmptyState")));
        ASSERT_STEP(openSetlists(program));
        ASSERT_STEP(deleteSetlist(program, QStringLiteral("Friday Gig")));
        ASSERT_STEP(program.waitShown(QStringLiteral("setlistsEmptyState")));
        ASSERT_STEP(openPresets(program));
        ASSERT_STEP(deletePreset(program, QStringLiteral("Warm-up")));

        // Import: the open dialog lists the folder; the backup replaces all data.
        ASSERT_STEP(openSettings(program));
        ASSERT_STEP(program.click(QStringLiteral("importBackupButton")));
        // The file's name is looked for below the list view only, so that the same text elsewhere
        // in the dialog is not clicked.
        ASSERT_STEP(program.click(QStringLiteral("fileDialogListView/text=Zentrik-Backup.json")));
        ASSERT_STEP(program.click(QStringLiteral("text=Open")));
        // The import goes ahead only after this confirmation; the path is anchored in the
        // confirmation so that no other button is meant.
        ASSERT_STEP(program.click(QStringLiteral("importConfirmation/importConfirmationReplace")));
        // Export and import report through the same item, so the text is compared in full: "Backup
        // exported successfully." left from before does not pass.
        ASSERT_STEP(program.waitText(QStringLiteral("backupSuccess"),
                                     QStringLiteral("Backup restored successfully.")));

        // The quit must succeed within the scope, since the restart below is meant to follow an
        // orderly end of the program.
        ASSERT_TRUE(program.quit()) << program.lastError().toStdString() << program.output().toStdString();
    }
    ProgramDriver program(home);
    ASSERT_TRUE(program.start()) << program.lastError().toStdString() << program.output().toStdString();
    ASSERT_STEP(openSongs(program));
    // The checks of restored data use EXPECT, so one missing entry does not hide the state of the
    // others; steps that later ones depend on use ASSERT_STEP.
    EXPECT_TRUE(program.waitShown(songTile(QStringLiteral("Opener"))));
    EXPECT_TRUE(program.waitShown(songTile(QStringLiteral("Ballad"))));
    ASSERT_STEP(openSetlists(program));
    EXPECT_TRUE(program.waitProperty(setlistRow(QStringLiteral("Friday Gig")), QStringLiteral("subtitle"),
                                     QStringLiteral("2 songs")))
        << program.lastError().toStdString();
    ASSERT_STEP(openSetlist(program, QStringLiteral("Friday Gig")));
    // Read from the left: the first setlist item in paint order, a transition step below it, then
    // that step's subtitle. It shows that the setlist kept its step and the bar count, not just
    // its songs.
    EXPECT_TRUE(program.waitText(QStringLiteral("setlistItem-*[0]/transitionStep-*/stepSubtitle"),
                                 QStringLiteral("3 bars")))
        << program.lastError().toStdString();
    ASSERT_STEP(openPresets(program));
    EXPECT_TRUE(program.waitShown(presetTile(QStringLiteral("Warm-up"))));
}

}  // namespace
}  // namespace zentrik::testing
