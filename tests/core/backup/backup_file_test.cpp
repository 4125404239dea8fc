/*
 * Checks that a backup write either replaces the whole file or changes nothing, and that a failed
 * write throws an error naming the path. Each test lists the folder afterwards, hidden files
 * included, so a temporary file left by the writer would show.
 */
#include "core/backup/backup_file.h"

#include "support/small_filesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zentrik {
namespace {

// Reads without readBackupFile(), so the check does not lean on the code under test; a failed open
// gives a text that no expected content equals.
std::string contentsOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "unreadable";
}

TEST(BackupFileTest, ABackupIsReplacedWholeByANewFileNeverRewrittenInPlace) {
    QTemporaryDir folder;
    const QString path = folder.filePath(backupFileSuggestedName);
    writeBackupFile(path, "{\"old\": \"Café\"}");
    EXPECT_EQ(readBackupFile(path), "{\"old\": \"Café\"}");

    // A second name for the old file's contents: a write in place would change it too.
    const QString oldContents = folder.filePath("old-contents");
    // A hard link needs both names on one filesystem, which a single temporary folder provides.
    // The old data lives on under the second name once the first name belongs to a new file.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(oldContents).constData()), 0);
    writeBackupFile(path, "{\"new\": 1}");

    EXPECT_EQ(readBackupFile(path), "{\"new\": 1}");
    EXPECT_EQ(contentsOf(oldContents), "{\"old\": \"Café\"}");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{backupFileSuggestedName, "old-contents"}));
}

TEST(BackupFileTest, AFailedWriteOrReadSaysWhyAndLeavesNothingBehind) {
    QTemporaryDir folder;
    // A plain file used as a parent folder makes the write fail whatever the user's rights, unlike
    // a read-only folder, which root could still write to.
    const QString notAFolder = folder.filePath("file");
    writeBackupFile(notAFolder, "x");
    const QString path = notAFolder + "/backup.json";

    try {
        writeBackupFile(path, "{}");
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error &error) {
        EXPECT_TRUE(std::string(error.what())
                        .starts_with("Could not write the backup to " + path.toStdString() + ": "))
            << error.what();
    }
    EXPECT_THROW(readBackupFile(path), std::runtime_error);
    EXPECT_THROW(readBackupFile(folder.filePath("missing.json")), std::runtime_error);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList{"file"});
    EXPECT_EQ(contentsOf(notAFolder), "x");
}

TEST(BackupFileTest, AFullDiskSaysSoAndKeepsTheOldBackup) {
    // 256 KiB has room for the small first backup but not for the 1 MiB one, so the second write
    // runs out of space.
    testing::SmallFilesystem disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small filesystem is not permitted here";
    const QString path = disk.filePath(backupFileSuggestedName);
    writeBackupFile(path, "{\"old\": 1}");
    try {
        writeBackupFile(path, std::string(1024 * 1024, ' '));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(error.what(),
                  "Could not write the backup to " + path.toStdString() + ": No space left on device");
    }
    EXPECT_EQ(readBackupFile(path), "{\"old\": 1}");
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{backupFileSuggestedName});
}

}  // namespace
}  // namespace zentrik
