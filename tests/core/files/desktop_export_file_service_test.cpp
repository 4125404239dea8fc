/*
 * Runs the desktop export saver against a scripted save dialog and real files below a temporary
 * root. The dialog's answer decides what happens: unset means the user cancelled, and a path means
 * the export is copied there. A test that wants a copy sets the answer before it calls save, then
 * checks the bytes and the folder's entries. The last test covers the iOS service, which refuses
 * here with an UnsupportedError.
 */
#include "core/files/desktop_export_file_service.h"
#include "core/errors.h"
#include "core/files/ios_export_file_service.h"
#include "fake_file_dialogs.h"
#include "file_test_support.h"
#include "support/run_task.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::entriesOf;
using testing::readFile;
using testing::runTask;
using testing::writeFile;

class DesktopExportFileServiceTest : public ::testing::Test {
protected:
    void save(const QString &temporary, const std::string &suggestedName) {
        runTask(service.saveExportedFile(temporary.toStdString(), suggestedName));
    }

    // Members are built in this order: the service needs the dialog, and both paths below need the
    // folders.
    testing::TemporaryFolders folders;
    testing::FakeSaveFileDialog dialog;
    DesktopExportFileService service{dialog};
    QString exported = writeFile(folders.root() + "/tmp/Song_2024-05-01.mp3", "new export");
    QString target = folders.documents() + "/Song.mp3";
};

TEST_F(DesktopExportFileServiceTest, AsksWithTheTitleTheSuggestedNameAndTheMp3Filter) {
    save(exported, "Song_2024-05-01.mp3");

    // Stops the test when nothing was asked, since the lines below index the first request.
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests[0].title, "Save Export");
    EXPECT_EQ(dialog.requests[0].suggestedFileName, "Song_2024-05-01.mp3");
    EXPECT_EQ(dialog.requests[0].extensions, std::vector<std::string>{"mp3"});
}

TEST_F(DesktopExportFileServiceTest, CancellingWritesNothingAndRaisesNothing) {
    save(exported, "Song.mp3");

    // The fixture never creates the documents folder, so cancelling must not have created it
    // either.
    EXPECT_FALSE(QFileInfo::exists(folders.documents()));
    EXPECT_EQ(readFile(exported), "new export");
}

TEST_F(DesktopExportFileServiceTest, CopiesToTheChosenPathAndKeepsTheTemporaryFile) {
    QDir().mkpath(folders.documents());
    dialog.answer = target.toStdString();

    save(exported, "Song.mp3");

    EXPECT_EQ(readFile(target), "new export");
    EXPECT_EQ(readFile(exported), "new export");
    EXPECT_EQ(entriesOf(folders.documents()), QStringList{"Song.mp3"});
}

TEST_F(DesktopExportFileServiceTest, SavingOverAnExistingFileReplacesIt) {
    // The old text has 31 bytes and the new one 10, so overwriting without truncating would leave
    // the old tail behind.
    writeFile(target, "an older export that was longer");
    dialog.answer = target.toStdString();

    save(exported, "Song.mp3");

    EXPECT_EQ(readFile(target), "new export");
    EXPECT_EQ(entriesOf(folders.documents()), QStringList{"Song.mp3"});
}

TEST_F(DesktopExportFileServiceTest, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    writeFile(target, "old export");
    dialog.answer = target.toStdString();
    // A regular file where the export's folder should be: reading the export fails midway through saving.
    const QString blocked = writeFile(folders.root() + "/blocked", "not a folder") + "/Song.mp3";

    EXPECT_THROW(save(blocked, "Song.mp3"), std::runtime_error);

    EXPECT_EQ(readFile(target), "old export");
    EXPECT_EQ(entriesOf(folders.documents()), QStringList{"Song.mp3"});
}

TEST_F(DesktopExportFileServiceTest, AChosenPathBelowARegularFileFails) {
    // Since notes is a regular file, no folder can exist at that path; the save has to fail and
    // leave notes as it was.
    const QString file = writeFile(folders.documents() + "/notes", "keep");
    dialog.answer = (file + "/Song.mp3").toStdString();

    EXPECT_THROW(save(exported, "Song.mp3"), std::runtime_error);
    EXPECT_EQ(readFile(file), "keep");
}

TEST(IosExportFileServiceTest, HasNoShareSheetOnThisPlatform) {
    EXPECT_THROW(runTask(IosExportFileService().saveExportedFile("/tmp/a.mp3", "a.mp3")), UnsupportedError);
}

}  // namespace
}  // namespace zentrik
