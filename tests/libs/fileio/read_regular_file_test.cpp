/*
 * Checks that a bounded read returns a regular file whole and turns everything else into a
 * ReadError with the right reason. One temporary folder holds a file, a pipe, links and a
 * directory, and a table pairs each path with a size bound and the expected outcome.
 */
#include "fileio/read_regular_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace zt::fileio {
namespace {

TEST(ReadRegularFileTest, ReadsARegularFileWholeAndRefusesEverythingElseWithoutBlocking) {
    QTemporaryDir folder;
    const auto path = [&](const char *name) {
        return folder.filePath(QString::fromLatin1(name)).toStdString();
    };
    QFile file(folder.filePath("backup.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Exactly 20 bytes, so a bound of 20 still reads the file and 19 refuses it.
    file.write("{\"schemaVersion\": 1}");
    file.close();
    // A plain blocking open for reading would wait here for a writer and hang the test.
    ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0) << "no writer ever opens it";
    // The device reports no size yet never ends, so looking at the size alone would not keep a
    // reader out.
    ASSERT_EQ(::symlink("/dev/zero", path("zero.json").c_str()), 0);
    ASSERT_EQ(::symlink(path("backup.json").c_str(), path("link.json").c_str()), 0);
    QDir(folder.path()).mkdir("folder.json");

    struct Case {
        const char *name;
        std::string path;
        std::uint64_t maxBytes;
        // Empty means that the read must succeed.
        std::optional<ReadError::Reason> refusal;
        std::string systemReason;
    };
    const Case cases[] = {
        {"a regular file", path("backup.json"), 20, std::nullopt, ""},
        {"a link to a regular file", path("link.json"), 20, std::nullopt, ""},
        {"a file larger than the bound", path("backup.json"), 19, ReadError::Reason::tooLarge, ""},
        {"a pipe", path("pipe.json"), 1 << 20, ReadError::Reason::notRegular, ""},
        {"a link to an endless device", path("zero.json"), 1 << 20, ReadError::Reason::notRegular, ""},
        {"a folder", path("folder.json"), 1 << 20, ReadError::Reason::notRegular, ""},
        {"no file", path("missing.json"), 1 << 20, ReadError::Reason::cannotOpen,
         "No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const std::string bytes = readRegularFile(c.path, c.maxBytes);
            EXPECT_FALSE(c.refusal);
            EXPECT_EQ(bytes, "{\"schemaVersion\": 1}");
        } catch (const ReadError &error) {
            // Stops the test before the next line dereferences an empty optional.
            ASSERT_TRUE(c.refusal) << error.what();
            EXPECT_EQ(error.reason(), *c.refusal);
            EXPECT_EQ(std::string(error.what()), c.systemReason);
        }
    }
}

}  // namespace
}  // namespace zt::fileio
