/*
 * Checks three jobs of the table layer without opening a database: turning table definitions into
 * SQL text, reading result rows into typed rows, and validating and binding values for an insert.
 * The helpers build result rows by hand, and TableRow::read then picks its columns out of them by
 * their SQL names. Insert values go the other way: slots are set under their camelCase names,
 * checked for gaps, and handed out as pairs of column name and stored value. Dates are stored as
 * whole seconds and booleans as integers, and both directions are tested for that.
 */
#include "core/db/insert_value.h"
#include "core/db/schema.h"
#include "core/db/table_row.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace zentrik::db {
namespace {

using zt::sqlite::ResultColumns;
using zt::sqlite::Row;
using zt::sqlite::Value;

// A result row as the connection would give it.
Row resultRow(std::vector<std::string> names, std::vector<Value> values) {
    // Names and values are matched by position, so both lists must have the same length and order.
    // The names sit behind a shared pointer, while the row takes the values for itself.
    return Row(std::make_shared<ResultColumns>(std::move(names)), std::move(values));
}

Row loopResult() {
    return resultRow({"id", "song_id", "sort_order", "start_bar", "end_bar", "repeat_count"},
                     {"L1", "S1", 0, 5, 8, 1});
}

// Only the creation time varies between callers. The five linked audio columns are null, which
// gives the printing and JSON tests their null cases.
Row songResult(Value createdAt) {
    return resultRow(
        {"id", "title", "created_at", "start_bpm", "beats_per_bar", "beat_unit", "count_in_bars", "end_bar",
         "linked_audio_file_path", "linked_audio_display_name", "linked_audio_offset_milliseconds",
         "linked_audio_volume_percent", "linked_audio_play_in_live_mode"},
        {"S1", "Song", std::move(createdAt), 120, 4, 4, 0, 16, nullptr, nullptr, nullptr, nullptr, nullptr});
}

TEST(TableMechanicsTest, CreateStatementsSpellTheColumnsInOrder) {
    // The whole statement is compared, so a change in column order, quoting or spacing fails here.
    // The adjacent literals are joined as they stand, which is why a piece cut in mid-clause ends
    // in a space.
    EXPECT_EQ(
        createTableStatement(tables::songLoops),
        R"(CREATE TABLE IF NOT EXISTS "song_loops" ("id" TEXT NOT NULL, "song_id" TEXT NOT NULL REFERENCES )"
        R"(songs (id) ON DELETE CASCADE, "sort_order" INTEGER NOT NULL, "start_bar" INTEGER NOT NULL, )"
        R"("end_bar" INTEGER NOT NULL, "repeat_count" INTEGER NOT NULL, PRIMARY KEY ("id"));)");
    // Only the tail is compared. It shows that a nullable column is spelled with an explicit NULL,
    // that a boolean column is an INTEGER limited to 0 and 1, and that the primary key clause
    // comes after the last column.
    EXPECT_TRUE(createTableStatement(tables::songs)
                    .ends_with(R"("linked_audio_play_in_live_mode" INTEGER NULL CHECK )"
                               R"(("linked_audio_play_in_live_mode" IN (0, 1)), PRIMARY KEY ("id"));)"));
    const std::string presets = createTableStatement(tables::metronomePresets);
    // A text default is put in single quotes, while the integer default below is written bare.
    EXPECT_NE(presets.find(R"("click_sound_set" TEXT NOT NULL DEFAULT 'tock', )"), std::string::npos);
    EXPECT_NE(presets.find(R"("master_volume_percent" INTEGER NOT NULL DEFAULT 100, )"), std::string::npos);
}

TEST(TableMechanicsTest, TheSchemaListsParentsBeforeTheirChildren) {
    const auto entities = schemaEntities();
    // This stops the test on a wrong count, so front() and back() are never called on an empty
    // list.
    ASSERT_EQ(entities.size(), 14u);
    EXPECT_EQ(entities.front().definition().name, "metronome_presets");
    EXPECT_EQ(entities.back().definition().name, "setlist_transition_steps");
    // The set holds views rather than copies, so the table names must stay alive while the loop
    // runs.
    std::unordered_set<std::string_view> created;
    for (const TableRef &table : entities) {
        for (const ColumnDefinition &column : table.definition().columns) {
            // An empty parent marks a column without a foreign key. A table joins the set only
            // after its own columns are checked, so a parent must stand strictly earlier in the
            // list, and a table that referred to itself would fail.
            if (!column.parent.empty()) {
                EXPECT_TRUE(created.contains(column.parent)) << table.definition().name;
            }
        }
        created.insert(table.definition().name);
    }
}

TEST(TableMechanicsTest, TableObjectsAreEqualByTableAndAliasedName) {
    const TableRef songs(tables::songs);
    EXPECT_EQ(songs, TableRef(tables::songs));
    EXPECT_EQ(songs.hash(), TableRef(tables::songs).hash());
    // The alias takes part in equality: the same table under another name is a different object,
    // while two separate aliases with the same name are equal.
    const TableRef excluded = songs.withAlias("excluded");
    EXPECT_EQ(excluded.aliasedName(), "excluded");
    EXPECT_NE(excluded, songs);
    EXPECT_EQ(excluded, songs.withAlias("excluded"));
    EXPECT_NE(songs, TableRef(tables::setlists));
    EXPECT_NE(TableRef(tables::songTempoChanges), TableRef(tables::songAlternativeEndingTempoChanges));
}

TEST(TableMechanicsTest, RowsPrintTheirFieldsInColumnOrder) {
    // The result row carries names such as start_bar, but the text uses the field names, so the
    // value 5 appears as startBar: 5.
    EXPECT_EQ(TableRow::read(tables::songLoops, loopResult()).toString(),
              "SongLoopRow(id: L1, songId: S1, sortOrder: 0, startBar: 5, endBar: 8, repeatCount: 1)");
    // A null field is still printed, as the word null, rather than left out.
    EXPECT_TRUE(TableRow::read(tables::songs, songResult(1700000000))
                    .toString()
                    .ends_with("linkedAudioPlayInLiveMode: null)"));
}

TEST(TableMechanicsTest, TheJsonFormHasEveryKeyAndDateTimesInMilliseconds) {
    const auto json = TableRow::read(tables::songs, songResult(1700000000)).toJson();
    // The result has thirteen columns, five of them null, and all thirteen become keys.
    EXPECT_EQ(json.size(), 13u);
    // Were the keys sorted by name, one of the beat keys would come first. Finding id at the front
    // shows that column order is kept.
    EXPECT_EQ(json.begin().key(), "id");
    // The stored value counts seconds and the JSON form counts milliseconds, so 1700000000 is
    // multiplied by 1000.
    EXPECT_EQ(json["createdAt"], 1700000000000);
    // at() throws for a missing key, so a key that was dropped cannot pass for one that is null.
    for (const char *key : {"linkedAudioFilePath", "linkedAudioDisplayName", "linkedAudioOffsetMilliseconds",
                            "linkedAudioVolumePercent", "linkedAudioPlayInLiveMode"})
        EXPECT_TRUE(json.at(key).is_null()) << key;
}

TEST(TableMechanicsTest, BooleansReadZeroAsFalseAndAnyOtherIntegerAsTrue) {
    // The flag goes into playback_enabled, while play_attached_audio stays 0, so reading the wrong
    // one of the two would break the true cases.
    auto itemResult = [](Value flag) {
        return resultRow({"id", "setlist_id", "sort_order", "song_id", "song_title", "playback_enabled",
                          "play_attached_audio"},
                         {"I1", "L", 0, "S", "T", flag, 0});
    };
    EXPECT_FALSE(TableRow::read(tables::setlistItems, itemResult(0)).boolean("playback_enabled"));
    EXPECT_TRUE(TableRow::read(tables::setlistItems, itemResult(1)).boolean("playback_enabled"));
    // The value 7 is neither 0 nor 1 but still reads as true: the reader tests for a difference
    // from zero, not for equality with one.
    EXPECT_TRUE(TableRow::read(tables::setlistItems, itemResult(7)).boolean("playback_enabled"));
}

TEST(TableMechanicsTest, AJoinedSelectIsReadUnderTheTablesPrefix) {
    // Both tables have an id column, so the names are qualified. The two ids differ, E1 and L1,
    // and the loop's id comes last in the row.
    const Row joined =
        resultRow({"song_loop_alternative_endings.id", "song_loop_alternative_endings.loop_id",
                   "song_loop_alternative_endings.sort_order", "song_loop_alternative_endings.repeat_pass",
                   "song_loop_alternative_endings.length_bars", "song_loops.id"},
                  {"E1", "L1", 0, 2, 3, "L1"});
    // The prefix and a dot are put before each column name, so loop_id is looked up as
    // song_loop_alternative_endings.loop_id.
    const TableRow ending =
        TableRow::read(tables::songLoopAlternativeEndings, joined, "song_loop_alternative_endings");
    EXPECT_EQ(ending.integer("repeat_pass"), 2);
    EXPECT_EQ(ending.text("loop_id"), "L1");
}

TEST(TableMechanicsTest, RowsOfDifferentTablesAreNeverEqual) {
    const std::vector<std::string> names{"id",  "song_id",       "sort_order", "bar_index",
                                         "bpm", "beats_per_bar", "beat_unit"};
    const std::vector<std::string> endingNames{"id",  "alternative_ending_id", "sort_order", "bar_index",
                                               "bpm", "beats_per_bar",         "beat_unit"};
    // Both tables are filled from this one list, and their column names differ only in the parent
    // column. The inequality at the end therefore cannot come from the values.
    const std::vector<Value> values{"T", "P", 0, 1, 120, 4, 4};
    const TableRow songChange = TableRow::read(tables::songTempoChanges, resultRow(names, values));
    const TableRow endingChange =
        TableRow::read(tables::songAlternativeEndingTempoChanges, resultRow(endingNames, values));
    EXPECT_EQ(songChange, TableRow::read(tables::songTempoChanges, resultRow(names, values)));
    // Equal rows must also hash alike, or they would be lost in hashed containers.
    EXPECT_EQ(songChange.hash(), TableRow::read(tables::songTempoChanges, resultRow(names, values)).hash());
    EXPECT_NE(songChange, endingChange);
}

TEST(TableMechanicsTest, DateTimesDropTheFractionOfASecond) {
    // The time is 750 ms past a whole second. Storing it cuts 1700000000750 ms to 1700000000 s
    // instead of rounding up, and reading it back cannot restore the fraction.
    const DateTime time = DateTime(std::chrono::milliseconds(1700000000750));
    EXPECT_EQ(toStoredSeconds(time), 1700000000);
    EXPECT_EQ(fromStoredSeconds(toStoredSeconds(time)), DateTime(std::chrono::seconds(1700000000)));
}

// Fills the required slots of a song event except label, so a test that needs a valid value must
// add the label itself. The optional cue slots are left unset too.
InsertValue eventValue() {
    InsertValue value(tables::songEvents);
    value.set("id", std::string("E1"))
        .set("songId", std::string("S1"))
        .set("sortOrder", 0)
        .set("barIndex", 1)
        .set("audioCueBarsBefore", 0);
    return value;
}

TEST(TableMechanicsTest, TheIntegrityCheckNamesEveryFailingField) {
    struct Case {
        std::string name;
        InsertValue value;
        std::vector<IntegrityFailure> failures;
    };
    // The two texts separate two states of a slot: never set, and set but holding no value. A
    // default excuses the first state.
    const std::string_view required = "This value was required, but isn't present";
    const std::string_view notNullable =
        "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
    // The failures are compared as a list, so their order counts as well: an empty setlist reports
    // id, title and createdAt in that order. A nullable slot such as audioCueType may be set
    // without a value, and the preset passes although clickSoundSet and masterVolumePercent, which
    // have defaults, are absent.
    std::vector<Case> cases{
        {"label absent", eventValue(), {{"label", required}}},
        {"label without value",
         InsertValue(eventValue()).set("label", InsertValue::Field()),
         {{"label", notNullable}}},
        {"complete", InsertValue(eventValue()).set("label", std::string("Intro")), {}},
        {"cue slots without value",
         InsertValue(eventValue())
             .set("label", std::string("Intro"))
             .set("audioCueType", InsertValue::Field()),
         {}},
        {"defaults may be absent",
         InsertValue(tables::metronomePresets)
             .set("id", std::string("P"))
             .set("name", std::string("N"))
             .set("bpm", 1)
             .set("beatsPerBar", 1)
             .set("beatUnit", 1)
             .set("subdivision", std::string("one"))
             .set("accentPatternJson", std::string("[]")),
         {}},
        {"nothing set",
         InsertValue(tables::setlists),
         {{"id", required}, {"title", required}, {"createdAt", required}}},
    };
    for (const Case &c : cases) EXPECT_EQ(c.value.integrityCheck(true), c.failures) << c.name;
}

TEST(TableMechanicsTest, AnInsertValueThatFailsTheCheckIsRefusedWithItsText) {
    // The exception is caught by hand because its text is examined. FAIL() ends the test if
    // nothing is thrown.
    try {
        eventValue().requireInsertable();
        FAIL() << "accepted";
    } catch (const InvalidDataError &error) {
        EXPECT_TRUE(
            error.message().starts_with("Sorry, SongEventsCompanion(id: Value(E1), songId: Value(S1), "));
        // The label line follows directly after the heading, so it is the sole failure. The absent
        // rowid is printed with the other slots but is not reported as missing.
        EXPECT_TRUE(
            error.message().ends_with("rowid: Value.absent()) cannot be used for that because: \n"
                                      "• label: This value was required, but isn't present\n"));
    }
}

TEST(TableMechanicsTest, TheColumnMapBindsPresentSlotsOnly) {
    InsertValue value(tables::setlists);
    value.set("id", std::string("L")).set("createdAt", DateTime(std::chrono::milliseconds(1500)));
    const auto map = value.columnMap();
    // The required title is unset, yet columnMap() does not complain: it leaves the slot out. The
    // size is asserted first because the next lines index into the map.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map[0].first, "id");
    EXPECT_EQ(map[1].first, "created_at");
    // 1500 ms is bound as the integer 1, since the half second is dropped.
    EXPECT_EQ(map[1].second, Value(1));

    InsertValue flagged(tables::setlistItems);
    flagged.set("playbackEnabled", true);
    EXPECT_EQ(flagged.columnMap().front().second, Value(1));
}

TEST(TableMechanicsTest, InsertValuesAreEqualWhenTheirColumnMapsAre) {
    EXPECT_EQ(eventValue(), eventValue());
    EXPECT_EQ(eventValue().hash(), eventValue().hash());
    // A label set without a value still adds an entry to the map, so it differs from a label that
    // was never set.
    EXPECT_NE(eventValue(), InsertValue(eventValue()).set("label", InsertValue::Field()));
}

}  // namespace
}  // namespace zentrik::db
