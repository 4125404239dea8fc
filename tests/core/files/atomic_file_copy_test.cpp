/*
 * Copies a file onto a filesystem too small to hold it, then checks the error text and what is
 * left at the destination.
 */
#include "core/files/atomic_file_copy.h"

#include "file_test_support.h"
#include "support/run_task.h"
#include "support/small_filesystem.h"

#include <QDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zentrik {
namespace {

TEST(AtomicFileCopyTest, AFullDiskSaysSoAndKeepsTheOldFile) {
    // The disk has 256 KiB and the source is 1024 KiB, so the copy must run out of space.
    testing::SmallFilesystem disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small filesystem is not permitted here";
    testing::TemporaryFolders folders;
    const QString source = testing::writeFile(folders.root() + "/song.mp3", QByteArray(1024 * 1024, 'a'));
    const QString destination = testing::writeFile(disk.filePath("song.mp3"), "old");
    try {
        testing::runTask(copyFileReplacing(source, destination));
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(error.what(), "Could not copy " + source.toStdString() + " to " +
                                    destination.toStdString() + ": No space left on device");
    }
    EXPECT_EQ(testing::readFile(destination), "old");
    // Hidden entries are listed too, so a partly written file left beside the old one fails the
    // test.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"song.mp3"});
}

}  // namespace
}  // namespace zentrik
