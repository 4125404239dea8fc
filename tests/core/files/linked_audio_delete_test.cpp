/*
 * Deletes paths through the linked audio storage and checks both the log line and what is left on
 * disk. A file or link whose folder really is in storage is removed and logged as deleted. A path
 * that leads elsewhere, or names the storage folder itself, is kept and logged as skipped. A
 * storage path with nothing at it logs neither line.
 */
#include "core/files/app_linked_audio_file_storage.h"
#include "file_test_support.h"
#include "support/log_capture.h"
#include "support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using testing::readFile;
using testing::runTask;
using testing::writeFile;

// Both lines end with the path as it was passed in, not with its resolved form.
const std::string kSkipLine =
    "FINE [LinkedAudioFileStorage] Skipping delete — file is not in app-owned storage: ";
const std::string kDeletedLine = "FINE [LinkedAudioFileStorage] Deleted linked audio from storage: ";

class LinkedAudioDeleteTest : public ::testing::Test {
protected:
    std::vector<std::string> deleteLogging(const QString &path) {
        testing::LogCapture log;
        runTask(storage.deleteFromStorage(path.toStdString()));
        return log.lines();
    }

    // The expected lines are FINE records, so this has to be alive while a delete runs.
    testing::FineLogging fineLogging;
    testing::TemporaryFolders folders;
    AppLinkedAudioFileStorage storage{folders.paths()};
};

TEST_F(LinkedAudioDeleteTest, DeletesAStoredFile) {
    const QString stored =
        writeFile(folders.storage() + "/0b7c7d0e-2c4e-4c11-9a57-1f1b0c9d2e3f.mp3", "audio");

    EXPECT_EQ(deleteLogging(stored), std::vector{kDeletedLine + stored.toStdString()});
    EXPECT_FALSE(QFileInfo::exists(stored));
}

TEST_F(LinkedAudioDeleteTest, AStoredFileAlreadyRemovedLogsNothing) {
    // The folder exists and only the file is missing; in the next test the folder is missing as
    // well.
    QDir().mkpath(folders.storage());

    EXPECT_TRUE(deleteLogging(folders.storage() + "/gone.mp3").empty());
}

TEST_F(LinkedAudioDeleteTest, AStoredPathWithoutAStorageFolderLogsNothing) {
    EXPECT_TRUE(deleteLogging(folders.storage() + "/gone.mp3").empty());
}

// Paths that are not stored files: each is kept and the skip line logged.
TEST_F(LinkedAudioDeleteTest, KeepsFilesOutsideStorage) {
    const QString inMusic = writeFile(folders.music() + "/cue.mp3", "user file");
    // The name linked_audio_old begins with linked_audio, so a plain prefix check without a
    // separator would take this file for a stored one.
    const QString beside = writeFile(folders.support() + "/linked_audio_old/x.mp3", "user file");
    const QString outside = writeFile(folders.support() + "/x.mp3", "user file");
    const QString aboveSupport = writeFile(folders.root() + "/x.mp3", "user file");
    QDir().mkpath(folders.storage());
    // Worked through, support/linked_audio/../../x.mp3 is x.mp3 in the root, and the three
    // climbing paths after it all come out at support/x.mp3. Those files exist, so a wrong delete
    // would really remove one.
    const QString cases[] = {
        inMusic,
        beside,
        // Text that begins with the storage folder but climbs out of it, as a restored backup may hold.
        folders.support() + "/linked_audio/../../x.mp3",
        folders.storage() + "/../x.mp3",
        folders.storage() + "/sub/../../x.mp3",
        folders.storage() + "/linked_audio/../../x.mp3",
        folders.storage(),
        folders.storage() + "/",
        QString(),
    };
    for (const QString &path : cases) {
        EXPECT_EQ(deleteLogging(path), std::vector{kSkipLine + path.toStdString()}) << path.toStdString();
    }
    EXPECT_EQ(readFile(inMusic), "user file");
    EXPECT_EQ(readFile(beside), "user file");
    EXPECT_EQ(readFile(outside), "user file");
    EXPECT_EQ(readFile(aboveSupport), "user file");
    EXPECT_TRUE(QFileInfo(folders.storage()).isDir());
}

TEST_F(LinkedAudioDeleteTest, AStorageFolderReachedThroughALinkStillCounts) {
    const QString stored = writeFile(folders.storage() + "/a.mp3", "audio");
    const QString link = folders.root() + "/support_link";
    // Storage can now be spelled in two ways, through the link or directly, so comparing path text
    // alone would take the file for a foreign one.
    ASSERT_TRUE(QFile::link(folders.support(), link));

    const QString viaLink = link + "/linked_audio/a.mp3";
    EXPECT_EQ(deleteLogging(viaLink), std::vector{kDeletedLine + viaLink.toStdString()});
    EXPECT_FALSE(QFileInfo::exists(stored));
}

TEST_F(LinkedAudioDeleteTest, ALinkedFolderInsideStorageDoesNotLetADeleteOut) {
    const QString user = writeFile(folders.music() + "/cue.mp3", "user file");
    QDir().mkpath(folders.storage());
    // The path's text stays inside storage while its folder resolves to Music, so the decision has
    // to rest on where the parent folder really is.
    ASSERT_TRUE(QFile::link(folders.music(), folders.storage() + "/music"));

    const QString path = folders.storage() + "/music/cue.mp3";
    EXPECT_EQ(deleteLogging(path), std::vector{kSkipLine + path.toStdString()});
    EXPECT_EQ(readFile(user), "user file");
}

TEST_F(LinkedAudioDeleteTest, ALinkInStorageIsRemovedButNotTheFileItNames) {
    const QString user = writeFile(folders.music() + "/cue.mp3", "user file");
    QDir().mkpath(folders.storage());
    const QString link = folders.storage() + "/cue.mp3";
    // Here the last component is the link and its parent is the real storage folder, so the link
    // itself is the stored entry. Resolving the whole path would lead to the user's file instead.
    ASSERT_TRUE(QFile::link(user, link));

    EXPECT_EQ(deleteLogging(link), std::vector{kDeletedLine + link.toStdString()});
    // isSymLink looks at the entry itself, not at the file it names.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(user), "user file");
}

}  // namespace
}  // namespace zentrik
