#pragma once

// Shared by the database tests: a database in a temporary folder, fixture
// files built from the SQL scripts under fixtures/, and sample records.

#include "core/db/app_database.h"
#include "core/domain/metronome_preset.h"
#include "core/domain/setlist.h"
#include "core/domain/song.h"

#include "sqlite/connection.h"
#include "support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

// A database file in a fresh temporary folder.
class TemporaryDatabaseFile {
public:
    TemporaryDatabaseFile();
    const std::string &path() const { return _path; }

    // Runs the fixture scripts (file names under fixtures/), in order, on the
    // file with foreign keys off, as an old version of the application left it.
    void buildFrom(const std::vector<std::string> &scripts) const;
    // A plain connection for looking at, or tampering with, the file.
    std::unique_ptr<zt::sqlite::Connection> connect() const;

    std::unique_ptr<AppDatabase> open() const { return std::make_unique<AppDatabase>(_path); }

private:
    QTemporaryDir _folder;
    std::string _path;
};

std::string readFixture(const std::string &name);

// The message of a failure (what()).
std::string messageOf(const std::exception_ptr &error);

// The message of the task's failure, or "no failure".
template <typename T>
std::string failureOf(QCoro::Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception &error) {
        return error.what();
    }
    return "no failure";
}

// Waits for every job issued so far on the database.
void barrier(AppDatabase &database);

// The tables of every commit while it lives.
class CommitLog {
public:
    explicit CommitLog(AppDatabase &database);
    ~CommitLog();
    CommitLog(const CommitLog &) = delete;
    CommitLog &operator=(const CommitLog &) = delete;

    std::vector<zt::sqlite::TableSet> notices;

private:
    QMetaObject::Connection _connection;
};

// The rows in a table.
std::int64_t countRows(zt::sqlite::Connection &connection, const std::string &table);

DateTime at(std::int64_t secondsSinceEpoch);

AudioCue voiceCue(std::string text);
AudioCue toneCue(AudioCueType type, std::int64_t volumePercent);

// A test over a database in a new file, opened at construction.
class OpenDatabaseTest : public ::testing::Test {
protected:
    // Runs one statement on the database's connection.
    void execute(const std::string &sql);
    std::int64_t count(const std::string &table);

    TemporaryDatabaseFile file;
    std::unique_ptr<AppDatabase> database = file.open();
};

// A song with every child list filled: tempo changes, two loops with
// alternative endings that have their own tempo changes, events and beat
// patterns, events with and without cues, beat patterns with and without a
// repeat pass, and linked audio. Child ids are prefixed with the song id.
Song fullSong(const std::string &id, DateTime createdAt = at(1700000000));
// A song with no children and no linked audio.
Song plainSong(const std::string &id, DateTime createdAt, std::string title = "Plain");

// Two items, the first with a count-in and an audio step.
Setlist sampleSetlist(const std::string &id, DateTime createdAt = at(1700000000));

MetronomePreset samplePreset(const std::string &id, std::string name,
                             std::optional<IntervalSettings> interval = std::nullopt);

}  // namespace zentrik::testing
