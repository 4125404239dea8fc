/*
 * Exercises a preference store kept in a JSON file by comparing what an object answers with what
 * is really on disk. Each test works in its own temporary folder, either planting a file with
 * chosen text or letting the store write one. A second Preferences object is then opened on the
 * same path, because the first could answer from memory even if nothing had been written. The
 * failure tests check that an error leaves both the values in memory and the bytes in the file as
 * they were.
 */
#include "prefs/preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <limits>
#include <string>

namespace zt::prefs {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The "support" folder does not exist at first, so a test that sets a value without planting a
    // file also checks that the store creates the folder.
    QString path() const { return folder.filePath("support/preferences.json"); }

    QByteArray contents(const QString &file) const {
        QFile reader(file);
        // Returns a marker instead of an empty result, so a file that cannot be opened is not
        // mistaken for an empty one, which a test below uses as valid input.
        if (!reader.open(QIODevice::ReadOnly)) return "unreadable";
        return reader.readAll();
    }

    // A failed assertion in here ends only this helper, and the calling test goes on. The text
    // reaches the disk when `writer` is destroyed at the end.
    void writeFile(const QString &file, const QByteArray &text) const {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile writer(file);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write(text);
    }

    QTemporaryDir folder;
};

TEST_F(PreferencesTest, AMissingFileGivesEmptyPreferencesAndIsNotCreatedByReading) {
    const Preferences preferences(path());
    EXPECT_FALSE(preferences.contains("metronome_bpm"));
    // A key that is not there gives an empty optional from every getter; the wrong-type error is
    // kept for keys that hold something else.
    EXPECT_EQ(preferences.getInt("metronome_bpm"), std::nullopt);
    EXPECT_EQ(preferences.getString("metronome_bpm"), std::nullopt);
    EXPECT_EQ(preferences.getBool("metronome_bpm"), std::nullopt);
    EXPECT_EQ(preferences.typeOf("metronome_bpm"), std::nullopt);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(PreferencesTest, ValuesRoundTripThroughTheFileWithTheirTypes) {
    {
        // Lives in its own scope, so this object is gone before the file is read back.
        Preferences preferences(path());
        preferences.setInt("bpm", 120);
        // The 64-bit extremes would not both survive a detour through a double, which holds
        // integers exactly only up to 2^53.
        preferences.setInt("big", std::numeric_limits<std::int64_t>::max());
        preferences.setInt("small", std::numeric_limits<std::int64_t>::min());
        preferences.setString("sound", "drumKit");
        // Text that is itself JSON must be escaped on writing and come back as a string, not as a
        // list.
        preferences.setString("accents", R"(["high","normal"])");
        preferences.setString("empty", "");
        preferences.setBool("enabled", true);
        preferences.setBool("disabled", false);
        preferences.setInt("bpm", 90);  // replaced in place
    }
    const Preferences preferences(path());
    EXPECT_EQ(preferences.getInt("bpm"), 90);
    EXPECT_EQ(preferences.getInt("big"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(preferences.getInt("small"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(preferences.getString("sound"), "drumKit");
    EXPECT_EQ(preferences.getString("accents"), R"(["high","normal"])");
    EXPECT_EQ(preferences.getString("empty"), "");
    EXPECT_EQ(preferences.getBool("enabled"), true);
    EXPECT_EQ(preferences.getBool("disabled"), false);
    // These 16 characters fix the layout, an indent of two spaces, and show that the second write
    // of "bpm" kept its first place.
    EXPECT_EQ(contents(path()).left(16), "{\n  \"bpm\": 90,\n ");
}

TEST_F(PreferencesTest, AReadAsAnotherTypeIsAWrongTypeError) {
    // "huge" is 2^64 - 1, beyond the signed 64-bit range, so it counts as another kind of value
    // rather than wrapping to -1.
    writeFile(path(), R"({"int": 1, "string": "1", "bool": true, "real": 1.5, "list": [], "null": null,
                        "huge": 18446744073709551615})");
    const Preferences preferences(path());
    struct Case {
        std::string key;
        ValueType actual;
    };
    for (const Case &entry :
         {Case{"string", ValueType::String}, Case{"bool", ValueType::Bool}, Case{"real", ValueType::Other},
          Case{"list", ValueType::Other}, Case{"null", ValueType::Other}, Case{"huge", ValueType::Other}}) {
        SCOPED_TRACE(entry.key);
        EXPECT_EQ(preferences.typeOf(entry.key), entry.actual);
        // Caught by hand because the error's key and both types are checked too; a getter that
        // returned normally would run into ADD_FAILURE.
        try {
            preferences.getInt(entry.key);
            ADD_FAILURE() << "read as an integer";
        } catch (const WrongTypeError &error) {
            EXPECT_EQ(error.key(), entry.key);
            EXPECT_EQ(error.expected(), ValueType::Integer);
            EXPECT_EQ(error.actual(), entry.actual);
        }
    }
    // Nothing is converted between types: 1 is neither "1" nor true.
    EXPECT_THROW(preferences.getString("int"), WrongTypeError);
    EXPECT_THROW(preferences.getBool("int"), WrongTypeError);
    EXPECT_THROW(preferences.getBool("string"), WrongTypeError);
    try {
        preferences.getString("bool");
    } catch (const WrongTypeError &error) {
        EXPECT_STREQ(error.what(), "Preference \"bool\" holds a boolean, not a string");
    }
    EXPECT_EQ(preferences.getInt("int"), 1);
}

TEST_F(PreferencesTest, ValuesOfOtherKindsSurviveAWrite) {
    writeFile(path(), R"({"real": 1.5, "list": [1, "a"]})");
    Preferences preferences(path());
    // The store has no setter for reals or lists, yet writing one key must carry the others along
    // instead of dropping what it cannot express.
    preferences.setBool("on", true);
    const Preferences reread(path());
    EXPECT_EQ(reread.typeOf("real"), ValueType::Other);
    EXPECT_EQ(reread.typeOf("list"), ValueType::Other);
    EXPECT_EQ(reread.getBool("on"), true);
}

TEST_F(PreferencesTest, SettingAnEqualNumberOfAnotherTypeReplacesIt) {
    writeFile(path(), R"({"bpm": 120.0, "count": 3})");
    Preferences preferences(path());
    // 120.0 and 120 are equal as numbers. If the setter skipped the write on equality alone, the
    // real would stay and getInt would throw, so the type has to be compared as well.
    preferences.setInt("bpm", 120);
    EXPECT_EQ(preferences.getInt("bpm"), 120);
    EXPECT_EQ(Preferences(path()).getInt("bpm"), 120);
    // The same integer as stored changes nothing.
    preferences.setInt("count", 3);
    EXPECT_EQ(Preferences(path()).getInt("count"), 3);
}

TEST_F(PreferencesTest, RemoveAndApply) {
    Preferences preferences(path());
    // Removing "d", which was never set, is no error inside a batch.
    preferences.apply(Changes().setInt("a", 1).setString("b", "x").setBool("c", true).remove("d"));
    // The result tells whether the key was there, hence true and then false.
    EXPECT_TRUE(preferences.remove("b"));
    EXPECT_FALSE(preferences.remove("b"));
    preferences.apply(Changes().remove("a").setInt("e", 5));
    const Preferences reread(path());
    EXPECT_FALSE(reread.contains("a"));
    EXPECT_FALSE(reread.contains("b"));
    EXPECT_EQ(reread.getBool("c"), true);
    EXPECT_EQ(reread.getInt("e"), 5);
}

TEST_F(PreferencesTest, ACorruptFileIsReportedAndNeverOverwritten) {
    // The inputs are cut off, have a root that is not an object, are empty, or have text after the
    // end. Two nest 80,000 lists, which a parser that recurses per level could not take without
    // running out of stack. In the last, the byte e9 followed by a quote is not valid UTF-8.
    for (const QByteArray &text : {QByteArray("{\"bpm\": 12"), QByteArray("[1, 2]"), QByteArray(""),
                                   QByteArray("\"text\""), QByteArray("{\"a\": 1} trailing"),
                                   "{\"bpm\": " + QByteArray(80'000, '[') + QByteArray(80'000, ']') + "}",
                                   QByteArray(80'000, '[') + QByteArray(80'000, ']'),
                                   QByteArray("{\"title\": \"caf\xe9\"}")}) {
        // Shortened because some of the texts are 160,000 characters long.
        SCOPED_TRACE(text.left(40).toStdString());
        writeFile(path(), text);
        // The braces are needed: Preferences(path()); as a statement would declare a function
        // named path instead of constructing an object.
        EXPECT_THROW(Preferences{path()}, CorruptFileError);
        EXPECT_EQ(contents(path()), text);
    }
}

TEST_F(PreferencesTest, AFolderWhereTheFileShouldBeCannotBeRead) {
    // Makes a directory at the very path of the file. It must be reported as an error, not taken
    // for a missing file, which would give empty preferences.
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_THROW(Preferences{path()}, Error);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(PreferencesTest, AFailedWriteChangesNothing) {
    // A regular file where the file's folder should be.
    const QString blocked = folder.filePath("plain/preferences.json");
    writeFile(folder.filePath("plain"), "not a folder");
    // Opening succeeds, since there is simply no file to read; the trouble shows only when the
    // write needs a folder where "plain" is a file.
    Preferences preferences(blocked);
    EXPECT_THROW(preferences.setInt("bpm", 100), Error);
    // The new value must not stay in memory after the failed write, or the object would disagree
    // with the disk.
    EXPECT_FALSE(preferences.contains("bpm"));
    EXPECT_EQ(contents(folder.filePath("plain")), "not a folder");
}

TEST_F(PreferencesTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    Preferences preferences(path());
    preferences.setString("title", "old");
    const QByteArray before = contents(path());

    // Files may not grow past 4 KiB: the new contents cannot be written whole.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the store can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(preferences.setString("title", std::string(100'000, 'x')), Error);
    // Restored before the checks, since the limit holds for the whole process and everything it
    // writes.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(preferences.getString("title"), "old");
    EXPECT_EQ(contents(path()), before);
    // No partly written helper file may be left beside the old one.
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files), QStringList{"preferences.json"});
    EXPECT_EQ(Preferences(path()).getString("title"), "old");
}

}  // namespace
}  // namespace zt::prefs
