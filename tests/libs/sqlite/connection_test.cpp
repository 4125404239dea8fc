/*
 * Runs the SQLite connection against a real database file in a temporary folder, from binding and
 * reading values through cursors, inserters and transactions to the connection's settings. The
 * fixture opens a new database for each test and appends the table set of each reported commit to
 * a list, which tests compare with the writes they made. Change reports are checked by a
 * parameterised suite: it builds one common schema, clears the list, applies a single case's write
 * and compares what was collected. Tests that open the same file again release the fixture's
 * connection first.
 */
#include "sqlite/connection.h"
#include "sqlite/error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zt::sqlite {
namespace {

using namespace std::string_literals;

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works with a missing
        // connection.
        ASSERT_TRUE(folder.isValid());
        connection = std::make_unique<Connection>(path());
        // The listener captures the fixture, so the list it fills belongs to the same object as
        // the connection that calls it.
        connection->setCommitListener([this](const TableSet &tables) { commits.push_back(tables); });
    }

    std::string path() const { return folder.filePath("test.sqlite").toStdString(); }

    // The table name is joined into the text because SQLite cannot bind an identifier as a
    // parameter. An aggregate without grouping yields exactly one row, even for an empty table, so
    // the result can be dereferenced directly.
    std::int64_t count(const std::string &table) {
        return connection->queryOne("SELECT count(*) AS n FROM " + table)->get<std::int64_t>("n");
    }

    // Declared before the connection and so destroyed after it: the database is closed before its
    // folder is removed.
    QTemporaryDir folder;
    std::unique_ptr<Connection> connection;
    std::vector<TableSet> commits;
};

// Values

TEST_F(ConnectionTest, BindsAndReadsEveryTypeByName) {
    connection->execute("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n INTEGER, f INTEGER)");
    // The literal suffix keeps the embedded zero byte. The string has six bytes, counting two for
    // the accented letter, while a plain C string would end after the first one.
    const std::string text = "a\0b \xc3\xa9"s;
    const Blob blob{0, 1, 255};
    connection->execute("INSERT INTO t (i, r, s, b, n, f) VALUES (?, ?, ?, ?, ?, ?)",
                        {std::numeric_limits<std::int64_t>::min(), 0.1, text, blob, nullptr, true});
    // The second row binds by name and covers the opposite edges: the largest integer, an empty
    // text, an empty blob, and an optional without a value, which is stored as NULL.
    connection->execute("INSERT INTO t (i, r, s, b, n, f) VALUES (:i, :r, :s, :b, :n, :f)",
                        {{":i", std::numeric_limits<std::int64_t>::max()},
                         {":r", -2.5},
                         {":s", ""},
                         {":b", Blob{}},
                         {":n", std::optional<std::int64_t>{}},
                         {":f", false}});

    // The columns are selected in the reverse of the order in which they were inserted, so reading
    // by position instead of by name would give wrong values.
    const auto rows = connection->query("SELECT f, n, b, s, r, i FROM t ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].get<std::int64_t>("i"), std::numeric_limits<std::int64_t>::min());
    // Exact comparison is right here, because SQLite stores a real as the same 8-byte double that
    // was bound.
    EXPECT_EQ(rows[0].get<double>("r"), 0.1);
    EXPECT_EQ(rows[0].get<std::string>("s"), text);
    EXPECT_EQ(rows[0].get<Blob>("b"), blob);
    EXPECT_TRUE(rows[0].isNull("n"));
    EXPECT_EQ(rows[0].get<std::optional<std::int64_t>>("n"), std::nullopt);
    EXPECT_TRUE(rows[0].get<bool>("f"));
    EXPECT_EQ(rows[1].get<std::int64_t>("i"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(rows[1].get<std::optional<double>>("r"), -2.5);
    EXPECT_EQ(rows[1].get<std::string>("s"), "");
    // An empty blob stays a blob, not NULL.
    EXPECT_EQ(rows[1].value("b").type(), ValueType::Blob);
    EXPECT_EQ(rows[1].get<std::optional<Blob>>("b"), Blob{});
    EXPECT_FALSE(rows[1].get<bool>("f"));
    EXPECT_EQ(rows[1].columnNames(), (std::vector<std::string>{"f", "n", "b", "s", "r", "i"}));
}

TEST_F(ConnectionTest, ReadingAValueAsAnotherTypeIsARowError) {
    const auto row = connection->queryOne("SELECT 1 AS i, 'x' AS s, NULL AS n, 2.5 AS r, 1 AS d, 2 AS d");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->get<double>("i"), 1.0);  // an integer widens to a real
    // Runs one read and returns the text of its error. The fallback text makes a read that
    // unexpectedly succeeds show up as a mismatch.
    const auto message = [&](auto read) -> std::string {
        try {
            read();
        } catch (const RowError &error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { row->get<std::string>("i"); }), "Column \"i\" holds INTEGER, not TEXT");
    EXPECT_EQ(message([&] { row->get<std::int64_t>("s"); }), "Column \"s\" holds TEXT, not INTEGER");
    // Conversion goes one way: the integer 1 was read as 1.0 above, but 2.5 is refused rather than
    // cut to 2.
    EXPECT_EQ(message([&] { row->get<std::int64_t>("r"); }), "Column \"r\" holds REAL, not INTEGER");
    // An optional target allows for NULL, not for a different type.
    EXPECT_EQ(message([&] { row->get<std::optional<Blob>>("s"); }), "Column \"s\" holds TEXT, not BLOB");
    EXPECT_EQ(message([&] { row->get<std::string>("n"); }), "Column \"n\" is NULL");
    EXPECT_EQ(message([&] { row->get<std::int64_t>("missing"); }), "No column \"missing\" in the result");
    EXPECT_EQ(message([&] { row->get<std::int64_t>("d"); }), "Column name \"d\" is ambiguous in the result");
    EXPECT_FALSE(row->has("missing"));
    // A duplicated name counts as present even though reading it fails, so this check does not
    // promise a successful read.
    EXPECT_TRUE(row->has("d"));
}

TEST_F(ConnectionTest, JoinedColumnsAreReadByTheirAliases) {
    connection->executeScript(R"(
        CREATE TABLE parent (id TEXT PRIMARY KEY, title TEXT);
        CREATE TABLE child (id TEXT PRIMARY KEY, parent_id TEXT, title TEXT);
        INSERT INTO parent VALUES ('p', 'Parent');
        INSERT INTO child VALUES ('c', 'p', 'Child');
    )");
    // Both tables have an id and a title, so without aliases each of these names would occur twice
    // in the result and be ambiguous.
    const auto row = connection->queryOne(
        R"(SELECT parent.id AS "parent.id", parent.title AS "parent.title", child.id AS "child.id",
                  child.title AS "child.title"
           FROM child JOIN parent ON parent.id = child.parent_id)");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->get<std::string>("parent.title"), "Parent");
    EXPECT_EQ(row->get<std::string>("child.title"), "Child");
    EXPECT_EQ(row->get<std::string>("child.id"), "c");
}

TEST_F(ConnectionTest, ParametersMustMatchTheStatement) {
    connection->execute("CREATE TABLE t (a, b)");
    const char *insert = "INSERT INTO t (a, b) VALUES (:a, :b)";
    // The statement has two slots. The calls that must fail pass one value, then three, then leave
    // a name out, then give a name the statement lacks, and finally mix a positional value with a
    // named one.
    EXPECT_THROW(connection->execute(insert, {1}), Error);
    EXPECT_THROW(connection->execute(insert, {1, 2, 3}), Error);
    EXPECT_THROW(connection->execute(insert, {{":a", 1}}), Error);
    EXPECT_THROW(connection->execute(insert, {{":a", 1}, {":c", 2}}), Error);
    EXPECT_THROW(connection->execute(insert, Params{1}.set(":b", 2)), Error);
    EXPECT_EQ(count("t"), 0);
    // Positional parameters reach named slots in order; a failed bind leaves
    // nothing behind for the next use of the cached statement.
    EXPECT_EQ(connection->execute(insert, {1, 2}), 1);
    // The names are given in the opposite order to the slots, yet 3 must land in a and 4 in b, as
    // the row read back below shows.
    EXPECT_EQ(connection->execute(insert, {{":b", 4}, {":a", 3}}), 1);
    const auto rows = connection->query("SELECT a, b FROM t ORDER BY a");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].get<std::int64_t>("a"), 3);
    EXPECT_EQ(rows[1].get<std::int64_t>("b"), 4);
}

TEST_F(ConnectionTest, ExecuteTakesOneStatementAndScriptsTakeMany) {
    EXPECT_THROW(connection->execute("CREATE TABLE a (x); CREATE TABLE b (x)"), Error);
    // Refusing the two-statement text must come before anything runs: even the first table is
    // absent.
    EXPECT_FALSE(connection->queryOne("SELECT name FROM sqlite_master WHERE name = 'a'"));
    // A comment after the semicolon is not a second statement, so this text is accepted.
    EXPECT_NO_THROW(connection->execute("CREATE TABLE a (x); -- a comment"));
    connection->executeScript("CREATE TABLE b (x); INSERT INTO b VALUES (1); /* done */ ");
    EXPECT_EQ(count("b"), 1);
    // Text without a statement is an error, not a silent success.
    EXPECT_THROW(connection->execute("  "), Error);
}

TEST_F(ConnectionTest, ACursorStepsThroughRowsInPlaceAndServesQueriesOnly) {
    connection->executeScript(
        "CREATE TABLE t (n INTEGER, s TEXT); INSERT INTO t VALUES (1, 'one'), (2, NULL);");
    {
        // Columns are addressed by position from zero. The enclosing block ends the cursor's life
        // before the same statement is requested again.
        Cursor rows = connection->cursor("SELECT n, s FROM t WHERE n >= ? ORDER BY n", {1});
        ASSERT_TRUE(rows.next());
        EXPECT_TRUE(rows.isInteger(0));
        EXPECT_EQ(rows.integer(0), 1);
        EXPECT_TRUE(rows.isText(1));
        EXPECT_EQ(rows.text(1), "one");
        ASSERT_TRUE(rows.next());
        EXPECT_TRUE(rows.isNull(1));
        EXPECT_FALSE(rows.next());
    }
    // Reset when it went: the same query runs again from the start.
    Cursor again = connection->cursor("SELECT n, s FROM t WHERE n >= ? ORDER BY n", {2});
    ASSERT_TRUE(again.next());
    // Bound to 2 this time, the query starts at the second row. The earlier run's position and its
    // value 1 are both gone.
    EXPECT_EQ(again.integer(0), 2);
    EXPECT_THROW(connection->cursor("DELETE FROM t"), Error);
}

TEST_F(ConnectionTest, AnInserterRunsOneWritingStatementPerRowWithItsValuesBoundInPlace) {
    connection->execute("CREATE TABLE t (n INTEGER PRIMARY KEY, s TEXT)");
    // Drops whatever the setup reported, so the list compared at the end holds this transaction
    // alone.
    commits.clear();
    connection->transaction([&] {
        RowInserter rows = connection->inserter("INSERT INTO t (n, s) VALUES (?, ?)");
        // Values fill the slots from left to right, and run writes the row and makes the inserter
        // ready for the next one.
        rows.add(1).add("one").run();
        rows.add(2).addNull().run();
        // Too few values, then a failing row: neither is written, and the
        // inserter goes on with the next row.
        rows.add(3);
        // One value for two slots. The 3 added before must be discarded as well, or it would shift
        // the values of the next row.
        EXPECT_THROW(rows.run(), Error);
        // Key 1 is already stored, so the primary key rejects the row. The macro catches the
        // exception, which means the transaction goes on and still commits the other rows.
        rows.add(1).add("again");
        EXPECT_THROW(rows.run(), SqliteError);
        rows.add(3).add("three").run();
    });
    const auto stored = connection->query("SELECT n, s FROM t ORDER BY n");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].get<std::string>("s"), "one");
    EXPECT_FALSE(stored[1].get<std::optional<std::string>>("s").has_value());
    EXPECT_EQ(stored[2].get<std::string>("s"), "three");
    // Three rows were inserted, but they share one transaction and so give one report.
    EXPECT_EQ(commits, (std::vector<TableSet>{{"t"}}));
    EXPECT_THROW(connection->inserter("SELECT n FROM t"), Error);
}

TEST_F(ConnectionTest, SqliteFailuresCarryTheirCodes) {
    connection->executeScript(R"(
        CREATE TABLE parent (id TEXT PRIMARY KEY);
        CREATE TABLE child (id TEXT PRIMARY KEY, parent_id TEXT NOT NULL REFERENCES parent (id));
    )");
    try {
        connection->execute("INSERT INTO child VALUES ('c', 'nobody')");
        FAIL() << "the foreign key was not enforced";
    } catch (const SqliteError &error) {
        // The plain code is the low byte of the extended one: 787 is 3 * 256 + 19, and 19 is the
        // general constraint failure.
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT);
        EXPECT_EQ(error.extendedCode(), SQLITE_CONSTRAINT_FOREIGNKEY);
        EXPECT_EQ(error.what(), "FOREIGN KEY constraint failed (code 787) in " + connection->path());
    }
    EXPECT_THROW(connection->execute("SELECT * FROM nowhere"), SqliteError);
    // The statement that failed runs again once its cause is gone.
    connection->execute("INSERT INTO parent VALUES ('nobody')");
    // The same text failed above. With the parent row in place it now succeeds and returns the
    // number of rows written.
    EXPECT_EQ(connection->execute("INSERT INTO child VALUES ('c', 'nobody')"), 1);
}

TEST_F(ConnectionTest, ManyDistinctStatementsStayUsable) {
    connection->execute("CREATE TABLE t (n INTEGER)");
    // More statements than the cache keeps: evicted ones are compiled again.
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < 100; ++n)
            connection->execute("INSERT INTO t (n) VALUES (" + std::to_string(n) + ")");
    EXPECT_EQ(count("t"), 200);
    // The numbers 0 to 99 add up to 4950 and are inserted in two rounds, so the total of 9900
    // shows that recompiled statements neither lost nor repeated a row.
    EXPECT_EQ(connection->queryOne("SELECT sum(n) AS total FROM t")->get<std::int64_t>("total"), 2 * 4950);
}

// Transactions

TEST_F(ConnectionTest, TransactionCommitsAndGivesItsResult) {
    connection->execute("CREATE TABLE t (n INTEGER)");
    // The body's return value is passed through the commit. It is the row count of the second
    // insert, hence 1 and not 2.
    const auto inserted = connection->transaction([&] {
        connection->execute("INSERT INTO t VALUES (1)");
        EXPECT_TRUE(connection->inTransaction());
        return connection->execute("INSERT INTO t VALUES (2)");
    });
    EXPECT_EQ(inserted, 1);
    EXPECT_FALSE(connection->inTransaction());
    EXPECT_EQ(count("t"), 2);
}

TEST_F(ConnectionTest, NestedTransactionsJoinAndAFailureRollsEverythingBack) {
    connection->execute("CREATE TABLE t (n INTEGER)");
    EXPECT_THROW(connection->transaction([&] {
        connection->execute("INSERT INTO t VALUES (1)");
        // This inner transaction ends normally, but its row depends on the outer one and
        // disappears with it when the later exception is thrown.
        connection->transaction([&] { connection->execute("INSERT INTO t VALUES (2)"); });
        throw std::runtime_error("late failure");
    }),
                 std::runtime_error);
    EXPECT_EQ(count("t"), 0);
    EXPECT_FALSE(connection->inTransaction());
}

// A nested transaction acts as a savepoint. Rows 2 and 3 go when the middle level throws,
// including 3, whose own level had completed. Row 1 was written before that savepoint and row 4
// after it, so these two remain.
TEST_F(ConnectionTest, AFailedSavepointRollsBackOnlyItsOwnWrites) {
    connection->execute("CREATE TABLE t (n INTEGER)");
    connection->transaction([&] {
        connection->execute("INSERT INTO t VALUES (1)");
        // The exception is caught inside the outer body. Left to escape, it would roll back the
        // outer transaction too.
        try {
            connection->transaction([&] {
                connection->execute("INSERT INTO t VALUES (2)");
                connection->transaction([&] { connection->execute("INSERT INTO t VALUES (3)"); });
                throw std::runtime_error("inner failure");
            });
        } catch (const std::runtime_error &) {
        }
        connection->transaction([&] { connection->execute("INSERT INTO t VALUES (4)"); });
    });
    const auto rows = connection->query("SELECT n FROM t ORDER BY n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].get<std::int64_t>("n"), 1);
    EXPECT_EQ(rows[1].get<std::int64_t>("n"), 4);
}

TEST_F(ConnectionTest, ABatchIsAllOrNothing) {
    connection->execute("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    const char *insert = "INSERT INTO t (id) VALUES (?)";
    EXPECT_EQ(connection->executeMany(insert, {{1}, {2}, {3}}), 3);
    // 4 and the first 5 fit, the second 5 violates the key, and the whole batch is undone, so the
    // table still holds three rows.
    EXPECT_THROW(connection->executeMany(insert, {{4}, {5}, {5}}), SqliteError);
    EXPECT_EQ(count("t"), 3);
    EXPECT_EQ(connection->executeMany(insert, {}), 0);
    // One report in total, from the first batch. The failed batch, the empty one and the creation
    // of the table add nothing.
    EXPECT_EQ(commits, (std::vector<TableSet>{{"t"}}));
}

// Change reports

struct ChangeCase {
    // Becomes part of the generated test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char *name;
    std::function<void(Connection &)> write;
    // One table set per expected commit, in order. An empty list means that no report may arrive.
    std::vector<TableSet> reported;
};

// GoogleTest finds this function by argument lookup and uses it to print a case; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ChangeCase &change, std::ostream *out) {
    *out << change.name;
}

class ChangeReportTest : public ConnectionTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeReportTest, ReportsTheTablesOfEachCommit) {
    // The schema offers the indirect ways a table can change: a chain of cascading deletes over
    // three tables, a trigger that writes to log, and a table without rowids, for which SQLite's
    // update hook is not called.
    connection->executeScript(R"(
        CREATE TABLE parent (id TEXT PRIMARY KEY);
        CREATE TABLE child (id TEXT PRIMARY KEY, parent_id TEXT NOT NULL REFERENCES parent (id) ON DELETE CASCADE);
        CREATE TABLE grandchild (id TEXT PRIMARY KEY, child_id TEXT NOT NULL REFERENCES child (id) ON DELETE CASCADE);
        CREATE TABLE other (id TEXT PRIMARY KEY);
        CREATE TABLE log (entry TEXT);
        CREATE TABLE plain (n INTEGER);
        CREATE TABLE keyed (id TEXT PRIMARY KEY) WITHOUT ROWID;
        CREATE TRIGGER other_logged AFTER INSERT ON other BEGIN INSERT INTO log VALUES (new.id); END;
        INSERT INTO parent VALUES ('p');
        INSERT INTO child VALUES ('c', 'p');
        INSERT INTO grandchild VALUES ('g', 'c');
        INSERT INTO plain VALUES (1);
    )");
    // The seed rows above are commits of their own and must not be counted as part of the case.
    commits.clear();
    GetParam().write(*connection);
    EXPECT_EQ(commits, GetParam().reported);
}

// Runs the write in a transaction and then throws to force the rollback. The exception is
// swallowed here, so a caller that is itself inside a transaction carries on, and only the
// savepoint's work is undone.
void rollBack(Connection &connection, const std::function<void()> &write) {
    try {
        connection.transaction([&] {
            write();
            throw std::runtime_error("rolled back");
        });
    } catch (const std::runtime_error &) {
    }
}

// The fixture is built anew for each case, so every write starts from the same seed rows and no
// case depends on another.
INSTANTIATE_TEST_SUITE_P(
    Writes, ChangeReportTest,
    ::testing::Values(
        ChangeCase{
            "Insert", [](Connection &c) { c.execute("INSERT INTO other VALUES ('o')"); }, {{"other", "log"}}},
        ChangeCase{
            "Update", [](Connection &c) { c.execute("UPDATE grandchild SET id = 'h'"); }, {{"grandchild"}}},
        ChangeCase{
            "UpdateOfNoRow", [](Connection &c) { c.execute("UPDATE grandchild SET id = 'h' WHERE 0"); }, {}},
        ChangeCase{"DeleteOfNoRow", [](Connection &c) { c.execute("DELETE FROM other WHERE id = 'x'"); }, {}},
        ChangeCase{"DeleteEverything",  // SQLite empties the table without visiting its rows
                   [](Connection &c) { c.execute("DELETE FROM plain"); },
                   {{"plain"}}},
        ChangeCase{"CascadingDelete",
                   [](Connection &c) { c.execute("DELETE FROM parent WHERE id = 'p'"); },
                   {{"parent", "child", "grandchild"}}},
        ChangeCase{
            "WithoutRowid", [](Connection &c) { c.execute("INSERT INTO keyed VALUES ('k')"); }, {{"keyed"}}},
        ChangeCase{"Upsert",
                   [](Connection &c) {
                       // The seed already contains this key, so the conflict branch runs and
                       // updates the row. The table is reported once all the same.
                       c.execute(
                           "INSERT INTO parent VALUES ('p') ON CONFLICT (id) DO UPDATE SET id = excluded.id");
                   },
                   {{"parent"}}},
        ChangeCase{"Select", [](Connection &c) { c.query("SELECT * FROM parent"); }, {}},
        ChangeCase{"Schema", [](Connection &c) { c.execute("CREATE TABLE fresh (x)"); }, {}},
        ChangeCase{"TransactionReportsOnceAtCommit",
                   [](Connection &c) {
                       // The nested level does not report by itself. Its tables join those of the
                       // outer level in a single set, and log is there because the trigger fires
                       // on the insert into other.
                       c.transaction([&] {
                           c.execute("DELETE FROM grandchild");
                           c.transaction([&] { c.execute("INSERT INTO other VALUES ('o')"); });
                       });
                   },
                   {{"grandchild", "other", "log"}}},
        ChangeCase{"RolledBackTransaction",
                   [](Connection &c) { rollBack(c, [&] { c.execute("DELETE FROM parent"); }); },
                   {}},
        ChangeCase{"RolledBackSavepoint",
                   [](Connection &c) {
                       c.transaction([&] {
                           c.execute("DELETE FROM grandchild");
                           // Undoing the savepoint must also remove its tables from the pending
                           // report: other and log are missing from the expected set, while the
                           // earlier delete stays in it.
                           rollBack(c, [&] { c.execute("INSERT INTO other VALUES ('o')"); });
                       });
                   },
                   {{"grandchild"}}},
        ChangeCase{"FailedStatement",
                   [](Connection &c) {
                       // The missing parent makes the insert fail, and a statement that wrote
                       // nothing lasting must not be reported.
                       EXPECT_THROW(c.execute("INSERT INTO child VALUES ('c2', 'nobody')"), SqliteError);
                   },
                   {}},
        ChangeCase{"ScriptWithItsOwnTransaction",
                   [](Connection &c) {
                       // The transaction is opened and closed by the SQL text, not by the
                       // transaction method, and its two tables still arrive together at the
                       // commit.
                       c.executeScript(
                           "BEGIN; DELETE FROM grandchild; INSERT INTO keyed VALUES ('k'); COMMIT;");
                   },
                   {{"grandchild", "keyed"}}},
        ChangeCase{"StatementsOutsideATransactionReportOneByOne",
                   [](Connection &c) {
                       // Without a surrounding transaction each statement commits alone, so two
                       // sets are expected, in the order of the writes.
                       c.execute("DELETE FROM grandchild");
                       c.execute("INSERT INTO keyed VALUES ('k')");
                   },
                   {{"grandchild"}, {"keyed"}}}),
    [](const ::testing::TestParamInfo<ChangeCase> &info) { return info.param.name; });

// Settings of the connection

TEST_F(ConnectionTest, OpensInWalModeWithNormalSync) {
    EXPECT_EQ(connection->journalMode(), "wal");
    EXPECT_EQ(connection->queryOne("PRAGMA synchronous")->get<std::int64_t>("synchronous"), 1);  // NORMAL
    EXPECT_TRUE(connection->foreignKeys());
}

TEST_F(ConnectionTest, ForeignKeysAreConfigurable) {
    connection.reset();
    Connection unchecked(path(), ConnectionOptions{.foreignKeys = false});
    EXPECT_FALSE(unchecked.foreignKeys());
    // With enforcement off, the child row is stored although its parent does not exist.
    unchecked.executeScript(R"(
        CREATE TABLE parent (id TEXT PRIMARY KEY);
        CREATE TABLE child (id TEXT PRIMARY KEY, parent_id TEXT NOT NULL REFERENCES parent (id));
        INSERT INTO child VALUES ('c', 'nobody');
    )");
    unchecked.setForeignKeys(true);
    EXPECT_TRUE(unchecked.foreignKeys());
    // Turning enforcement on applies to later writes. SQLite does not recheck stored rows, so the
    // earlier orphan stays while a new one is refused.
    EXPECT_THROW(unchecked.execute("INSERT INTO child VALUES ('d', 'nobody')"), SqliteError);
    // SQLite ignores the switch inside a transaction: refused instead.
    EXPECT_THROW(unchecked.transaction([&] { unchecked.setForeignKeys(false); }), Error);
    // The refused call must leave the setting as it was.
    EXPECT_TRUE(unchecked.foreignKeys());
}

TEST_F(ConnectionTest, UserVersionIsKeptInTheFile) {
    EXPECT_EQ(connection->userVersion(), 0);
    connection->setUserVersion(4);
    // SQLite keeps this version as a signed 32-bit number. The value 2147483648 is one above its
    // maximum, so it is refused before it can be stored in altered form.
    EXPECT_THROW(connection->setUserVersion(std::int64_t{1} << 31), Error);
    connection.reset();
    Connection reopened(path());
    // Still 4 after reopening: the value came from the file, and the rejected call did not touch
    // it.
    EXPECT_EQ(reopened.userVersion(), 4);
}

TEST_F(ConnectionTest, AFileThatCannotBeOpenedFails) {
    // A regular file takes the place of a directory, so no database can be created below that
    // path.
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(Connection(folder.filePath("file/test.sqlite").toStdString()), SqliteError);
}

TEST_F(ConnectionTest, TemporaryDirectoryIsSetOnlyWhileNoConnectionIsOpen) {
    const std::string temporary = folder.filePath("tmp").toStdString();
    // The directory is a setting of the whole process, not of one connection, so it is refused
    // while the fixture's connection is still open.
    EXPECT_THROW(setTemporaryDirectory(temporary), Error);
    connection.reset();
    setTemporaryDirectory(temporary);
    {
        // The block closes this connection at its end, which the next change of the directory
        // requires.
        Connection reopened(path());
        EXPECT_EQ(reopened.queryOne("PRAGMA temp_store_directory")->get<std::string>("temp_store_directory"),
                  temporary);
    }
    // Clears the setting for later tests in the same process, since the path lies in a folder that
    // is removed with this fixture.
    setTemporaryDirectory("");
    Connection reopened(path());
    EXPECT_FALSE(reopened.queryOne("PRAGMA temp_store_directory"));
}

}  // namespace
}  // namespace zt::sqlite
