// A library file that cannot be opened (not a database, or a damaged one) is
// never written to, replaced or recreated: every read and write fails with
// the file's error, and the bytes stay as they were.

#include "core/errors.h"
#include "core/repositories/database_song_repository.h"
#include "db_test_support.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace zentrik::testing {
namespace {

QByteArray readAll(const std::string &path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void write(const std::string &path, const QByteArray &bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

struct Unreadable {
    const char *name;
    QByteArray bytes;
};

class UnreadableLibraryTest : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableLibraryTest, FailsEveryReadAndWriteAndLeavesTheFileAlone) {
    TemporaryDatabaseFile file;
    write(file.path(), GetParam().bytes);
    {
        auto database = file.open();
        DatabaseSongRepository songs(database->songDao());

        const std::string readError = failureOf(songs.getAllSongs());
        EXPECT_NE(readError.find("file is not a database"), std::string::npos) << readError;
        // The watch of a list screen gets the same text as its error state.
        std::optional<std::string> watched;
        auto subscription = songs.watchAllSongs().listen(
            [](const auto &) {}, [&](const std::exception_ptr &error) { watched = errorText(error); });
        while (!watched) QCoreApplication::processEvents();
        EXPECT_EQ(*watched, readError);

        EXPECT_EQ(failureOf(songs.saveSong(plainSong("7b1d2c3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e", at(1)))),
                  readError);
        database->close();
    }
    EXPECT_EQ(readAll(file.path()), GetParam().bytes);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file.path() + "-wal")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableLibraryTest,
    ::testing::Values(Unreadable{"NotADatabase", QByteArray("My notes, not a database.\n").repeated(200)},
                      Unreadable{"DamagedDatabase",
                                 QByteArray("SQLite format 3", 16) + QByteArray(8176, '\x5A')}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentrik::testing
