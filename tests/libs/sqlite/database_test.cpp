/*
 * Runs jobs through a Database whose work happens on a worker thread, against real SQLite files in
 * a temporary folder. Jobs go in through run or transaction and come back as tasks, which runTask
 * drives to their end on the test's own thread; the opener callback prepares the connection before
 * the first job gets it. The shared fixture collects the table sets sent with committed, so a test
 * can compare what was written with what was announced. A second fixture puts the file on a small
 * mounted disk that can be filled or made read-only. Where order matters, a job or the opener is
 * blocked on a future until the others are queued.
 */
#include "sqlite/database.h"
#include "sqlite/error.h"

#include "support/run_task.h"
#include "support/small_filesystem.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zt::sqlite {
namespace {

using zentrik::testing::runTask;

// The table name is pasted into the SQL because a table cannot be a bound parameter, so pass
// literal names only. An ungrouped count(*) yields exactly one row even for an empty table, which
// is why the result is dereferenced without a check.
std::int64_t countRows(Connection &connection, const std::string &table) {
    return connection.queryOne("SELECT count(*) AS n FROM " + table)->get<std::int64_t>("n");
}

// IF NOT EXISTS lets this run again on a file that already has the tables, as happens when a test
// opens the same file a second time.
void createTables(Connection &connection) {
    connection.executeScript(
        "CREATE TABLE IF NOT EXISTS items (n INTEGER); CREATE TABLE IF NOT EXISTS other (n);");
}

// The task is taken by value so that the coroutine owns it while suspended; results is only
// referenced and must outlive the coroutine. The push happens wherever the awaited task resumes,
// so the order in results is the order of resumption.
QCoro::Task<void> recordResult(QCoro::Task<int> task, std::vector<int> &results) {
    results.push_back(co_await std::move(task));
}

// Turns a failure into its text so that tests can compare whole messages. A task that succeeds
// yields a fixed phrase that matches no expected error, so a missing failure shows up as a plain
// mismatch.
std::string failureOf(QCoro::Task<void> task) {
    try {
        runTask(std::move(task));
    } catch (const std::exception &error) {
        return error.what();
    }
    return "no failure";
}

class DatabaseTest : public ::testing::Test {
protected:
    std::string path() const { return folder.filePath("test.sqlite").toStdString(); }

    // The slot captures the fixture, so the returned database must be destroyed before it. Tests
    // hold it in a local variable, which goes before the fixture does.
    std::unique_ptr<Database> open(Database::Opener opener = createTables) {
        auto database = std::make_unique<Database>(path(), ConnectionOptions{}, std::move(opener));
        QObject::connect(database.get(), &Database::committed,
                         [this](const TableSet &tables) { notices.push_back(tables); });
        return database;
    }

    // Waits for every job issued so far: their results and change notices
    // were handed to the event loop before this one's.
    static void barrier(Database &database) {
        runTask(database.run([](Connection &) {}));
    }

    QTemporaryDir folder;
    // One entry for each committed signal, in order of arrival, so both the number of notices and
    // their tables can be checked.
    std::vector<TableSet> notices;
};

// Two lists keep two orders apart: ran is filled on the worker as the jobs execute, resumed on the
// calling thread as their results come back.
TEST_F(DatabaseTest, JobsRunInTheOrderIssuedAndResumeOnTheCallingThread) {
    const auto database = open();
    std::vector<int> ran;  // written by the jobs only
    std::vector<int> resumed;
    std::vector<QCoro::Task<void>> tasks;
    const auto uiThread = std::this_thread::get_id();
    // Starts true and can only be turned false, so a single job on the calling thread is enough to
    // fail the test.
    std::atomic<bool> onWorker{true};
    for (int i = 0; i < 20; ++i) {
        // i is copied because the job may run after the loop has moved on; the other captures are
        // locals that live past the barrier.
        tasks.push_back(recordResult(database->run([&, i](Connection &) {
            if (std::this_thread::get_id() == uiThread) onWorker = false;
            ran.push_back(i);
            return i;
        }),
                                     resumed));
    }
    // Once this returns, no job is left that could still write to ran, so the plain vector can be
    // read here.
    barrier(*database);
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(resumed, expected);
    EXPECT_TRUE(onWorker);
    // The closure is a temporary that lives until the end of this statement. runTask finishes the
    // coroutine before that, so the captures stay valid across the co_await.
    runTask([&]() -> QCoro::Task<void> {
        co_await database->run([](Connection &) {});
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    }());
}

TEST_F(DatabaseTest, JobsIssuedBeforeTheOpenWaitForItAndRunInOrder) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::vector<std::string> events;  // written on the worker only
    int opens = 0;
    // Blocks the worker inside the open, so that both jobs are certainly issued before the
    // database is ready.
    const auto database = open([&](Connection &connection) {
        released.wait();
        ++opens;
        events.push_back("open");
        createTables(connection);
    });
    auto insert = database->run([&](Connection &connection) {
        events.push_back("insert");
        return connection.execute("INSERT INTO items VALUES (1)");
    });
    auto read = database->run([&](Connection &connection) {
        events.push_back("read");
        return countRows(connection, "items");
    });
    // Has to come before the first runTask: the opener holds the worker until then, and waiting
    // for a result would never end.
    release.set_value();
    // The later job is awaited first on purpose. It counts 1 only if the insert ran before it,
    // whatever the order of waiting.
    EXPECT_EQ(runTask(std::move(read)), 1);
    EXPECT_EQ(runTask(std::move(insert)), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "insert", "read"}));
    EXPECT_EQ(opens, 1);
}

// A new file has user_version 0, so only the first open creates the tables, while the UPDATE runs
// at every open. Open 1 updates nothing, then 0 is inserted; open 2 makes that 1, then another 0
// is inserted; open 3 makes them 2 and 1, which sum to 3.
TEST_F(DatabaseTest, TheOpenerSeesTheFileAsTheLastStartLeftIt) {
    const auto migrate = [](Connection &connection) {
        if (connection.userVersion() == 0) {
            // The tables and the version number are committed together. A failure in between rolls
            // both back, and the next open finds version 0 and migrates again.
            connection.transaction([&] {
                createTables(connection);
                connection.setUserVersion(1);
            });
        }
        connection.execute("UPDATE items SET n = n + 1");
    };
    for (int start = 0; start < 2; ++start) {
        // Destroyed at the end of each pass, so the next open knows only what the file holds.
        const auto database = open(migrate);
        runTask(database->run(
            [](Connection &connection) { connection.execute("INSERT INTO items VALUES (0)"); }));
    }
    const auto database = open(migrate);
    EXPECT_EQ(runTask(database->run([](Connection &connection) {
                  return connection.queryOne("SELECT sum(n) AS total FROM items")->get<std::int64_t>("total");
              })),
              3);  // the first row was raised by two opens, the second by one
}

// The opener's error is kept and given to jobs queued before the failure and to one issued after
// it. opens staying at 1 shows that such an error is not retried.
TEST_F(DatabaseTest, AFailedOpenIsRaisedForEveryJob) {
    int opens = 0;
    std::atomic<bool> bodyRan{false};
    const auto database = open([&](Connection &) {
        ++opens;
        throw std::runtime_error("migration failed");
    });
    auto first = database->run([&](Connection &) { bodyRan = true; });
    auto second = database->transaction([&](Connection &) { bodyRan = true; });
    EXPECT_EQ(failureOf(std::move(first)), "migration failed");
    EXPECT_EQ(failureOf(std::move(second)), "migration failed");
    EXPECT_EQ(failureOf(database->run([&](Connection &) { bodyRan = true; })), "migration failed");
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(bodyRan);
}

TEST_F(DatabaseTest, AFileThatCannotBeOpenedFailsEveryJob) {
    // A regular file stands where the path needs a folder, so SQLite can neither open nor create a
    // database beneath it.
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Database database(folder.filePath("file/test.sqlite").toStdString(), ConnectionOptions{}, createTables);
    EXPECT_THROW(runTask(database.run([](Connection &) {})), SqliteError);
    EXPECT_THROW(runTask(database.run([](Connection &) {})), SqliteError);
}

TEST_F(DatabaseTest, AFileThatIsNotADatabaseIsNeitherRetriedNorOverwritten) {
    const QByteArray text = QByteArray("these are someone's notes, not a database\n").repeated(100);
    QFile notes(QString::fromStdString(path()));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write(text);
    notes.close();
    int opens = 0;
    const auto database = open([&](Connection &connection) {
        ++opens;
        createTables(connection);
    });
    const std::string expected = "file is not a database (code 26) in " + path();
    EXPECT_EQ(failureOf(database->run([](Connection &) {})), expected);
    EXPECT_EQ(failureOf(database->run([](Connection &) {})), expected);
    // Closed before the file is read back, so that anything written during closing would show in
    // the comparison.
    database->close();
    // Zero opens means the file was rejected before the opener got the connection, so createTables
    // had no chance to write to it.
    EXPECT_EQ(opens, 0);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), text);
}

TEST_F(DatabaseTest, AnOpenThatFailedForACauseThatMayPassIsTriedAgainByTheNextJob) {
    int opens = 0;
    const auto database = open([&](Connection &connection) {
        // An extended code is used on purpose: SQLITE_BUSY_SNAPSHOT is SQLITE_BUSY with a detail
        // in the higher bits, 5 + 2 * 256 = 517. The retry must therefore recognise the busy
        // family and not just the value 5.
        if (++opens == 1) throw SqliteError(SQLITE_BUSY_SNAPSHOT, "database is locked", connection.path());
        createTables(connection);
    });
    EXPECT_EQ(failureOf(database->run([](Connection &) {})), "database is locked (code 517) in " + path());
    // The job that met the failure is not run again; the next one triggers the second open.
    runTask(
        database->run([](Connection &connection) { connection.execute("INSERT INTO items VALUES (1)"); }));
    EXPECT_EQ(opens, 2);
}

// A library written before its disk filled up (or before it became
// read-only): it must still be read, and writes must say why they fail.
class UnwritableDatabaseTest : public DatabaseTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, and the test body is then not run.
        if (!disk.mounted()) GTEST_SKIP() << "mounting a small filesystem is not permitted here";
        Connection connection(diskPath());
        createTables(connection);
        connection.execute("INSERT INTO items VALUES (7)");
    }

    std::string diskPath() const { return disk.filePath("library.sqlite").toStdString(); }

    // The opener notes the mode of each connection it is given and creates tables only on a
    // writable one.
    std::unique_ptr<Database> openOnDisk() {
        return std::make_unique<Database>(diskPath(), ConnectionOptions{}, [this](Connection &connection) {
            readOnlyOpens.push_back(connection.readOnly());
            if (!connection.readOnly()) createTables(connection);
        });
    }

    // Hands back the task unawaited, so the caller can choose between expecting success with
    // runTask and reading the message with failureOf.
    static QCoro::Task<void> insert(Database &database) {
        return database.run(
            [](Connection &connection) { connection.execute("INSERT INTO items VALUES (8)"); });
    }
    static std::int64_t count(Database &database) {
        return runTask(database.run([](Connection &connection) { return countRows(connection, "items"); }));
    }

    zentrik::testing::SmallFilesystem disk{256 * 1024};
    std::vector<bool> readOnlyOpens;
};

TEST_F(UnwritableDatabaseTest, OnAFullDiskTheFileIsReadAndWritesWorkAgainOnceThereIsSpace) {
    ASSERT_TRUE(disk.fill());
    const auto database = openOnDisk();
    EXPECT_EQ(count(*database), 1);
    const std::string failure = failureOf(insert(*database));
    EXPECT_TRUE(
        failure.starts_with("The database could not be written when it was opened and is open for reading "
                            "only: attempt to write a readonly database (code 8) in " +
                            diskPath()))
        << failure;
    disk.freeSpace();
    runTask(insert(*database));
    EXPECT_EQ(count(*database), 2);
    // Two opens in all: a read-only one that served the first count and refused the insert, and a
    // writable one once there was space. The count of 2 just before shows that the refused row was
    // not stored.
    EXPECT_EQ(readOnlyOpens, (std::vector<bool>{true, false}));
}

TEST_F(UnwritableDatabaseTest, OnAReadOnlyDiskTheFileIsRead) {
    ASSERT_TRUE(disk.remount(true));
    const auto database = openOnDisk();
    EXPECT_EQ(count(*database), 1);
    EXPECT_NE(failureOf(insert(*database)).find("open for reading only"), std::string::npos);
    // Reading again after the refused write shows that the failure does not spoil the connection
    // for later jobs.
    EXPECT_EQ(count(*database), 1);
    ASSERT_TRUE(disk.remount(false));
}

TEST_F(DatabaseTest, AJobsExceptionReachesTheAwaitingTask) {
    const auto database = open();
    // Without the explicit return type the lambda would be void, and a job that owes a value but
    // throws would not be covered.
    EXPECT_THROW(runTask(database->run([](Connection &) -> int { throw std::invalid_argument("bad id"); })),
                 std::invalid_argument);
    EXPECT_THROW(
        runTask(database->run([](Connection &connection) { connection.execute("SELECT * FROM none"); })),
        SqliteError);
    EXPECT_EQ(runTask(database->run([](Connection &) { return 7; })), 7);
}

// The inner transaction joins the outer one, so a single notice names both tables; two separate
// commits would give two entries.
TEST_F(DatabaseTest, ATransactionCommitsOnceAndNotifiesItsTables) {
    const auto database = open();
    runTask(database->transaction([](Connection &connection) {
        connection.execute("INSERT INTO items VALUES (1)");
        connection.transaction([&] { connection.execute("INSERT INTO other VALUES (1)"); });
    }));
    EXPECT_EQ(notices, (std::vector<TableSet>{{"items", "other"}}));
}

// The inner transaction had already finished when the outer one threw, yet its row is gone too, so
// it was never committed by itself.
TEST_F(DatabaseTest, AFailingTransactionRollsBackEverythingItJoinedAndNotifiesNothing) {
    const auto database = open();
    auto failing = database->transaction([](Connection &connection) {
        connection.execute("INSERT INTO items VALUES (1)");
        connection.transaction([&] { connection.execute("INSERT INTO other VALUES (1)"); });
        throw std::runtime_error("restore failed");
    });
    EXPECT_EQ(failureOf(std::move(failing)), "restore failed");
    EXPECT_EQ(runTask(database->run([](Connection &connection) {
                  return countRows(connection, "items") + countRows(connection, "other");
              })),
              0);
    EXPECT_TRUE(notices.empty());
}

// The writer pauses between its two inserts with the read already queued. A count of 2 shows that
// the read ran after the whole transaction and not in the gap.
TEST_F(DatabaseTest, UnrelatedJobsQueueBehindATransaction) {
    const auto database = open();
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto write = database->transaction([released](Connection &connection) {
        connection.execute("INSERT INTO items VALUES (1)");
        released.wait();
        connection.execute("INSERT INTO items VALUES (2)");
    });
    auto read = database->run([](Connection &connection) { return countRows(connection, "items"); });
    release.set_value();
    EXPECT_EQ(runTask(std::move(read)), 2);
    runTask(std::move(write));
}

TEST_F(DatabaseTest, ChangeNoticesArriveBeforeTheWritersTaskResumes) {
    const auto database = open();
    runTask([&]() -> QCoro::Task<void> {
        co_await database->run(
            [](Connection &connection) { connection.execute("INSERT INTO items VALUES (1)"); });
        // Checked inside the coroutine right after the co_await, where no further events have been
        // processed. Outside, a late notice could slip in unseen.
        EXPECT_EQ(notices, (std::vector<TableSet>{{"items"}}));
    }());
    runTask(database->run([](Connection &connection) { countRows(connection, "items"); }));
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(DatabaseTest, CloseDrainsTheQueueClosesTheFileAndRefusesLaterJobs) {
    const auto database = open();
    std::atomic<int> ran{0};
    std::vector<QCoro::Task<int>> tasks;
    for (int i = 0; i < 5; ++i) {
        tasks.push_back(database->run([&ran, i](Connection &connection) {
            connection.execute("INSERT INTO items VALUES (?)", {i});
            ++ran;
            return i;
        }));
    }
    database->close();
    // Read straight after close, without running the event loop, so close itself must have waited
    // for all five jobs.
    EXPECT_EQ(ran, 5);
    // The last connection to leave a WAL file checkpoints and removes it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path() + "-wal")));
    // A result produced before the close can still be awaited after it; the last job returned i =
    // 4.
    EXPECT_EQ(runTask(std::move(tasks.back())), 4);
    EXPECT_EQ(failureOf(database->run([](Connection &) {})), "The database is closed");
    database->close();

    // A separate connection sees only what is really in the file, which proves that the drained
    // jobs were committed.
    Connection reopened(path());
    EXPECT_EQ(countRows(reopened, "items"), 5);
}

}  // namespace
}  // namespace zt::sqlite
