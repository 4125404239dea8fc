/*
 * Follows watches, which are queries that run on the database's worker at the first listen and
 * again after commits that touch their tables, handing the values to their listeners. A test
 * writes through the fixture's database and then calls barrier, which returns once the re-run
 * caused by the write has delivered its value. Runs and received values are recorded separately,
 * so a query that ran needlessly can be told from one that merely gave the same value. The later
 * cases deal with cancelling, failing queries and a closed database.
 */
#include "sqlite/database.h"
#include "sqlite/error.h"

#include "support/log_capture.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zt::sqlite {
namespace {

using zentrik::testing::LogCapture;
using zentrik::testing::runTask;

using Values = std::vector<std::int64_t>;

// values is captured by reference and must outlive the subscription. The tests declare it first,
// since locals are destroyed in reverse order.
Subscription collect(const Watch<std::int64_t> &watch, Values &values) {
    return watch.listen([&values](const std::int64_t &n) { values.push_back(n); });
}

// The pointer must not be null, as std::rethrow_exception requires.
std::string messageOf(const std::exception_ptr &error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return failure.what();
    }
}

class WatchTest : public ::testing::Test {
protected:
    // The tables are created without IF NOT EXISTS, because each test gets a new folder and so an
    // empty file. The one parent row and its child make a watch of child start at 1.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        database = std::make_unique<Database>(folder.filePath("test.sqlite").toStdString(),
                                              ConnectionOptions{}, [](Connection &connection) {
                                                  connection.executeScript(R"(
                    CREATE TABLE items (n INTEGER);
                    CREATE TABLE other (n INTEGER);
                    CREATE TABLE parent (id TEXT PRIMARY KEY);
                    CREATE TABLE child (id TEXT PRIMARY KEY,
                                        parent_id TEXT NOT NULL REFERENCES parent (id) ON DELETE CASCADE);
                    INSERT INTO parent VALUES ('p');
                    INSERT INTO child VALUES ('c', 'p');
                )");
                                              });
    }

    // A watch of the number of rows in the table, counting its runs.
    Watch<std::int64_t> countOf(const std::string &table) {
        // The list given to watch decides which commits wake it, while the SQL decides what it
        // counts, so both must name the same table. The name is copied because the query runs
        // again later.
        return database->watch({table}, [this, table](Connection &connection) {
            ++queries;
            return connection.queryOne("SELECT count(*) AS n FROM " + table)->get<std::int64_t>("n");
        });
    }

    // When this returns, the notice has reached the watches but their re-runs may still be queued.
    // Call barrier before looking at the values.
    void write(const std::string &sql) {
        runTask(database->run([sql](Connection &connection) { connection.execute(sql); }));
    }

    // Waits for every job issued so far, re-runs of watches included: a
    // commit's notice reaches the watches before the writer's task resumes.
    void barrier() {
        runTask(database->run([](Connection &) {}));
    }

    QTemporaryDir folder;
    // Declared after folder so that it is destroyed first, before the directory with its file is
    // removed.
    std::unique_ptr<Database> database;
    // Raised on the worker and read on the test's thread, hence atomic.
    std::atomic<int> queries{0};
};

// The barrier before the first listen shows that creating a watch runs nothing. After that the
// first listen is run 1 with value 0, the write to other causes none, and the write to items is
// run 2 with value 1.
TEST_F(WatchTest, RunsAtTheFirstListenAndAgainAfterEachWriteToItsTable) {
    const auto watch = countOf("items");
    barrier();
    EXPECT_EQ(queries, 0);

    Values values;
    const Subscription subscription = collect(watch, values);
    EXPECT_TRUE(values.empty());  // the query runs on the worker
    barrier();
    EXPECT_EQ(values, (Values{0}));

    write("INSERT INTO other VALUES (1)");
    barrier();
    EXPECT_EQ(values, (Values{0}));

    write("INSERT INTO items VALUES (1)");
    barrier();
    EXPECT_EQ(values, (Values{0, 1}));
    EXPECT_EQ(queries, 2);
}

TEST_F(WatchTest, ALateListenerGetsTheLatestValueAtOnce) {
    const auto watch = countOf("items");
    Values first;
    const Subscription early = collect(watch, first);
    write("INSERT INTO items VALUES (1)");
    barrier();
    ASSERT_EQ(first.back(), 1);
    const int runs = queries;

    Values late;
    const Subscription subscription = collect(watch, late);
    // Checked before any barrier, so the value must have been handed over within listen itself.
    // The unchanged run count below confirms that it came from the stored result.
    EXPECT_EQ(late, (Values{1}));
    barrier();
    EXPECT_EQ(late, (Values{1}));
    EXPECT_EQ(queries, runs);

    write("INSERT INTO items VALUES (2)");
    barrier();
    EXPECT_EQ(late, (Values{1, 2}));
    EXPECT_EQ(first.back(), 2);
}

TEST_F(WatchTest, ARolledBackWriteWakesNobody) {
    const auto watch = countOf("items");
    Values values;
    const Subscription subscription = collect(watch, values);
    barrier();
    EXPECT_THROW(runTask(database->transaction([](Connection &connection) {
                     connection.execute("INSERT INTO items VALUES (1)");
                     throw std::runtime_error("cancelled");
                 })),
                 std::runtime_error);
    barrier();
    EXPECT_EQ(values, (Values{0}));
    // The values alone would not settle it, since a re-run after the rollback would count 0 again.
    // The run count shows that the query was not repeated.
    EXPECT_EQ(queries, 1);
}

// The statement names only parent; the child row goes through ON DELETE CASCADE, so the changed
// tables cannot be read off the SQL. The first value is 1 because the query was queued ahead of
// the delete.
TEST_F(WatchTest, ACascadingDeleteWakesTheWatchersOfTheChildTable) {
    const auto watch = countOf("child");
    Values values;
    const Subscription subscription = collect(watch, values);
    write("DELETE FROM parent");
    barrier();
    EXPECT_EQ(values.back(), 0);
    EXPECT_EQ(values.front(), 1);
}

TEST_F(WatchTest, WritesInQuickSuccessionEndAtTheLatestValue) {
    const auto watch = countOf("items");
    Values values;
    const Subscription subscription = collect(watch, values);
    barrier();
    auto first =
        database->run([](Connection &connection) { connection.execute("INSERT INTO items VALUES (1)"); });
    auto second =
        database->run([](Connection &connection) { connection.execute("INSERT INTO items VALUES (2)"); });
    runTask(std::move(second));
    runTask(std::move(first));
    barrier();
    EXPECT_EQ(values.back(), 2);
    // The first run plus at most one for each write. Fewer are allowed because re-runs may merge,
    // so only the final value is fixed.
    EXPECT_LE(queries, 3);
}

TEST_F(WatchTest, ACancelledListenerHearsNothingMoreAndAnIdleWatchRests) {
    const auto watch = countOf("items");
    Values values;
    Subscription subscription = collect(watch, values);
    barrier();
    subscription.cancel();
    EXPECT_FALSE(subscription.isActive());
    write("INSERT INTO items VALUES (1)");
    barrier();
    EXPECT_EQ(values, (Values{0}));
    // Still 1 after the write: with no listener left, a commit does not run the query.
    EXPECT_EQ(queries, 1);

    // The next listener hears the last value, then the current one.
    Values later;
    const Subscription again = collect(watch, later);
    barrier();
    EXPECT_EQ(later, (Values{0, 1}));
}

TEST_F(WatchTest, AFailingQueryArrivesAsAnErrorEvent) {
    const auto watch = database->watch({"items"}, [](Connection &connection) {
        return connection.queryOne("SELECT n FROM missing_table")->get<std::int64_t>("n");
    });
    std::vector<std::exception_ptr> errors;
    const Subscription subscription =
        watch.listen([](const std::int64_t &) { FAIL() << "no value expected"; },
                     [&](const std::exception_ptr &error) { errors.push_back(error); });
    barrier();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THROW(std::rethrow_exception(errors[0]), SqliteError);
    // The message ends with the file's path, which differs from run to run, so the comparison
    // stops at its leading slash.
    EXPECT_TRUE(messageOf(errors[0]).starts_with("no such table: missing_table (code 1) in /"))
        << messageOf(errors[0]);
}

TEST_F(WatchTest, AnErrorWithoutAHandlerIsReportedAsUnhandled) {
    // Set up before the listen, so that the record is caught. Comparing the whole list also proves
    // that the error is reported just once.
    LogCapture capture;
    const auto watch =
        database->watch({"items"}, [](Connection &) -> int { throw std::runtime_error("broken"); });
    const Subscription subscription = watch.listen([](const int &) {});
    barrier();
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"SEVERE [Zone] Unhandled async error.\n  Error: broken"}));
}

TEST_F(WatchTest, AWatchOfAClosedDatabaseReportsTheClosure) {
    const auto watch = countOf("items");
    database->close();
    std::string failure;
    const Subscription subscription = watch.listen(
        [](const std::int64_t &) {}, [&](const std::exception_ptr &error) { failure = messageOf(error); });
    // Delivers the posted error directly. barrier would not do here, because its own job would be
    // refused by the closed database and throw.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(failure, "The database is closed");
}

}  // namespace
}  // namespace zt::sqlite
