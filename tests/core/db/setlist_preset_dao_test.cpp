/*
 * Saves, lists and deletes setlists and presets through their DAOs on a real SQLite file, new for
 * each test. The DAO calls return tasks, and runTask finishes each one before the next line
 * starts, so the steps take effect in the order written. To reach states that a normal save
 * wouldn't produce, such as NULLs, unknown names or huge numbers, tests change columns with raw
 * SQL through execute() and then read through the DAO. What comes back shows whether the reader
 * fills in a default, treats the value as absent or fails.
 */
#include "db_test_support.h"

#include "core/errors.h"

#include "sqlite/error.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using testing::at;
using testing::runTask;
using testing::samplePreset;
using testing::sampleSetlist;
using zt::sqlite::Connection;

class SetlistPresetDaoTest : public testing::OpenDatabaseTest {
protected:
    const SetlistDao &setlists() { return database->setlistDao(); }
    const PresetDao &presets() { return database->presetDao(); }
    // Gives each preset as "id name" in the order the DAO lists them, so one comparison checks
    // order, names and the number of rows.
    std::vector<std::string> presetNames() {
        std::vector<std::string> names;
        for (const auto &preset : runTask(presets().getAllPresets()))
            names.push_back(preset.id() + " " + preset.name());
        return names;
    }
};

TEST_F(SetlistPresetDaoTest, ASetlistReadsBackWithItsItemsAndSteps) {
    const Setlist setlist = sampleSetlist("s");
    runTask(setlists().saveSetlist(setlist));
    EXPECT_EQ(runTask(setlists().getSetlistById("s")), setlist);
    // An id that isn't stored is an ordinary result, not a failure.
    EXPECT_EQ(runTask(setlists().getSetlistById("other")), std::nullopt);
}

TEST_F(SetlistPresetDaoTest, ReSavingWithoutAnItemRemovesItAndItsSteps) {
    const Setlist setlist = sampleSetlist("s");
    runTask(setlists().saveSetlist(setlist));
    // Keeps only the second item, so the save has to delete one stored item and move the other up
    // a place.
    const Setlist shorter = setlist.copyWith({.items = std::vector<SetlistItem>{setlist.items()[1]}});
    runTask(setlists().saveSetlist(shorter));
    EXPECT_EQ(runTask(setlists().getSetlistById("s")), shorter);
    // The setlist had three steps, two under the first item and one under the second. A row left
    // behind by the removed item would make this larger than 1.
    EXPECT_EQ(count("setlist_transition_steps"), 1);
    const auto order = runTask(database->database().run([](Connection &connection) {
        return connection.queryOne("SELECT sort_order FROM setlist_items WHERE id = 's-i2'")
            ->get<std::int64_t>("sort_order");
    }));
    // The item was second, at position 1. Positions are written anew from 0 on each save, so it
    // now holds 0.
    EXPECT_EQ(order, 0);
}

TEST_F(SetlistPresetDaoTest, AFailedSetlistSaveLeavesTheStoredOneWhole) {
    const Setlist setlist = sampleSetlist("s");
    runTask(setlists().saveSetlist(setlist));
    runTask(setlists().saveSetlist(sampleSetlist("t")));
    // An item id that the other setlist holds.
    auto items = setlist.items();
    items.push_back(sampleSetlist("t").items()[0]);
    // The list starts with two valid items and ends with the one whose id is taken. Neither the
    // new title nor the extra item may survive the error: a save takes effect whole or not at all.
    EXPECT_THROW(runTask(setlists().saveSetlist(setlist.copyWith({.title = "Broken", .items = items}))),
                 zt::sqlite::SqliteError);
    EXPECT_EQ(runTask(setlists().getSetlistById("s")), setlist);
}

TEST_F(SetlistPresetDaoTest, AStepCueNeedsItsTypeAndDefaultsItsVolume) {
    runTask(setlists().saveSetlist(sampleSetlist("s")));
    // The second step keeps its cue type and loses only its volume, which then reads as 100. The
    // first step has no cue type, so a voice text on its own doesn't turn into a cue.
    execute("UPDATE setlist_transition_steps SET audio_cue_volume_percent = NULL WHERE id = 's-i1-s2'");
    execute("UPDATE setlist_transition_steps SET audio_cue_voice_text = 'stray' WHERE id = 's-i1-s1'");
    const auto steps = runTask(setlists().getSetlistById("s"))->items()[0].transitionSteps();
    EXPECT_EQ(steps[0].audioCue(), std::nullopt);
    EXPECT_EQ(steps[1].audioCue()->volumePercent(), 100);
}

TEST_F(SetlistPresetDaoTest, SetlistsListNewestFirstThenByIdAndDeleteByCascade) {
    // Both times fall in second 100 and are stored without their fraction, as the equality of the
    // two creation times below shows. The tie is then settled by id, a before b, and c at second
    // 50 comes last.
    runTask(setlists().saveSetlist(sampleSetlist("b", DateTime(std::chrono::milliseconds(100'200)))));
    runTask(setlists().saveSetlist(sampleSetlist("a", DateTime(std::chrono::milliseconds(100'900)))));
    runTask(setlists().saveSetlist(sampleSetlist("c", at(50))));
    const auto all = runTask(setlists().getAllSetlists());
    std::vector<std::string> ids;
    for (const auto &setlist : all) ids.push_back(setlist.id());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(all[0].createdAt(), all[1].createdAt());

    // The result is the number of setlists removed, so deleting again gives 0 rather than an
    // error.
    EXPECT_EQ(runTask(setlists().deleteSetlist("a")), 1);
    EXPECT_EQ(runTask(setlists().deleteSetlist("a")), 0);
    // Two setlists remain with two items and three steps each, hence 4 and 6. Items or steps
    // orphaned by the delete would raise these counts.
    EXPECT_EQ(count("setlist_items"), 4);
    EXPECT_EQ(count("setlist_transition_steps"), 6);
}

TEST_F(SetlistPresetDaoTest, APresetReadsBackWithItsIntervalInWholeMilliseconds) {
    // The interval is 1500.9 milliseconds. The column holds whole milliseconds and the rest is cut
    // off, not rounded, so 1500 comes back and the preset differs from the one saved.
    const MetronomePreset preset = samplePreset(
        "p", "Groove",
        IntervalSettings({.interval = 1500900us, .bpmStepEnabled = true, .bpmStep = 3, .maxDuration = 90s}));
    runTask(presets().savePreset(preset));
    const auto stored = runTask(presets().getAllPresets());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].intervalSettings()->interval(), 1500ms);
    EXPECT_EQ(
        stored[0],
        samplePreset("p", "Groove",
                     IntervalSettings(
                         {.interval = 1500ms, .bpmStepEnabled = true, .bpmStep = 3, .maxDuration = 90s})));

    const MetronomePreset plain = samplePreset("q", "Plain");
    runTask(presets().savePreset(plain));
    // Index 1 because the list is sorted by name and "Groove" comes before "Plain".
    EXPECT_EQ(runTask(presets().getAllPresets())[1], plain);
}

TEST_F(SetlistPresetDaoTest, IntervalColumnsReadWithTheirDefaults) {
    runTask(presets().savePreset(
        samplePreset("p", "P", IntervalSettings({.interval = 2s, .bpmStepEnabled = true, .bpmStep = 3}))));
    // An interval without a maximum duration is stored as NULL, so it can't be confused with a
    // maximum of zero.
    EXPECT_EQ(runTask(database->database().run([](Connection &connection) {
                  return connection
                      .queryOne("SELECT interval_max_duration_milliseconds AS m FROM metronome_presets")
                      ->isNull("m");
              })),
              true);
    struct Case {
        std::string update;
        std::optional<IntervalSettings> expected;
    };
    // The cases run in turn on the same row, each on top of what the last one left. With an
    // interval present, missing companions read as step off, step 5 and no maximum. Without
    // interval_milliseconds there are no interval settings at all, even though the step columns
    // are filled.
    const std::vector<Case> cases{
        {"interval_bpm_step_enabled = NULL, interval_bpm_step = NULL, interval_max_duration_milliseconds = "
         "NULL",
         IntervalSettings({.interval = 2s, .bpmStepEnabled = false, .bpmStep = 5})},
        {"interval_milliseconds = NULL, interval_bpm_step_enabled = 1, interval_bpm_step = 4", std::nullopt},
    };
    for (const Case &c : cases) {
        execute("UPDATE metronome_presets SET " + c.update);
        EXPECT_EQ(runTask(presets().getAllPresets())[0].intervalSettings(), c.expected) << c.update;
    }
}

TEST_F(SetlistPresetDaoTest, MillisecondsNoDurationCanHoldAreRefusedWithTheColumnsName) {
    runTask(presets().savePreset(
        samplePreset("p", "P", IntervalSettings({.interval = 2s, .bpmStepEnabled = false, .bpmStep = 5}))));
    // Durations count microseconds in 64 bits, so the largest whole millisecond value is
    // 9223372036854775807 / 1000 = 9223372036854775. The second case is the treacherous one:
    // 18446744073739552 times 1000 wraps around to 30000384 microseconds, a believable 30 seconds.
    // The limit therefore has to be checked before multiplying. That case also sets the interval
    // back to 1000, so the first column no longer fails ahead of it.
    const std::pair<std::string, std::string> cases[] = {
        {"interval_milliseconds = 9223372036854775807",
         "Invalid argument (interval_milliseconds): must be at most 9223372036854775: 9223372036854775807"},
        {"interval_milliseconds = 1000, interval_max_duration_milliseconds = 18446744073739552",
         "Invalid argument (interval_max_duration_milliseconds): must be at most 9223372036854775: "
         "18446744073739552"},
    };
    for (const auto &[update, failure] : cases) {
        execute("UPDATE metronome_presets SET " + update);
        try {
            runTask(presets().getAllPresets());
            ADD_FAILURE() << update;
        } catch (const InvalidArgumentError &error) {
            EXPECT_EQ(errorText(error), failure);
        }
    }
    // The exact limit is still accepted. The interval is 1000 from the last case, so only the
    // maximum is being tested.
    execute("UPDATE metronome_presets SET interval_max_duration_milliseconds = 9223372036854775");
    EXPECT_EQ(runTask(presets().getAllPresets())[0].intervalSettings()->maxDuration(),
              std::chrono::microseconds(9223372036854775000))
        << "the most a duration holds";
}

TEST_F(SetlistPresetDaoTest, PresetsListByNameBytesThenById) {
    // Names compare by byte, so the capital Z of "Zeta" sorts before every lowercase letter. The
    // two presets named "beta" are saved with id 3 first, yet come back with 1 ahead of 3.
    for (const auto &[id, name] : std::vector<std::pair<std::string, std::string>>{
             {"3", "beta"}, {"2", "Zeta"}, {"1", "beta"}, {"4", "alpha"}})
        runTask(presets().savePreset(samplePreset(id, name)));
    EXPECT_EQ(presetNames(), (std::vector<std::string>{"2 Zeta", "4 alpha", "1 beta", "3 beta"}));
}

TEST_F(SetlistPresetDaoTest, SavingAPresetTwiceKeepsOneRowWithTheSecondValues) {
    runTask(presets().savePreset(samplePreset("p", "First")));
    // The same id updates the stored row instead of failing on the key or adding a second one.
    runTask(presets().savePreset(samplePreset("p", "Second")));
    EXPECT_EQ(presetNames(), (std::vector<std::string>{"p Second"}));
    EXPECT_EQ(runTask(presets().deletePreset("p")), 1);
    EXPECT_EQ(runTask(presets().deletePreset("p")), 0);
}

TEST_F(SetlistPresetDaoTest, APresetRowWithoutSoundSetAndVolumeTakesTheDefaults) {
    // The statement names neither the sound set nor the volume, so both values read below are
    // defaults.
    execute(
        "INSERT INTO metronome_presets (id, name, bpm, beats_per_bar, beat_unit, subdivision, "
        "accent_pattern_json) "
        R"(VALUES ('p', 'P', 90, 4, 4, 'one', '["high"]'))");
    const auto preset = runTask(presets().getAllPresets()).at(0);
    EXPECT_EQ(preset.clickSoundSet(), ClickSoundSet::tock);
    EXPECT_EQ(preset.masterVolumePercent(), 100);
}

TEST_F(SetlistPresetDaoTest, AnUnknownNameFailsTheWholeList) {
    runTask(presets().savePreset(samplePreset("p", "P")));
    runTask(presets().savePreset(samplePreset("q", "Q")));
    // Only q is spoiled, yet the whole list fails: a bad row is neither skipped nor replaced by a
    // default. The same holds for setlists when the bad name sits two levels down, in a step of an
    // item.
    execute("UPDATE metronome_presets SET click_sound_set = 'cowbell' WHERE id = 'q'");
    EXPECT_THROW(runTask(presets().getAllPresets()), InvalidArgumentError);
    runTask(setlists().saveSetlist(sampleSetlist("s")));
    execute("UPDATE setlist_transition_steps SET type = 'wait' WHERE id = 's-i2-s1'");
    EXPECT_THROW(runTask(setlists().getAllSetlists()), InvalidArgumentError);
}

TEST_F(SetlistPresetDaoTest, BooleanColumnsAdmitOnlyZeroAndOne) {
    // Each table needs a row before the cases run. An UPDATE that matches no row checks no
    // constraint, so a value of 2 would seem to be accepted.
    runTask(presets().savePreset(samplePreset("p", "P")));
    runTask(setlists().saveSetlist(sampleSetlist("s")));
    runTask(database->songDao().saveSong(testing::plainSong("a", at(1))));
    struct Case {
        std::string update;
        bool accepted;
    };
    // The refusals come from the database itself, since execute() bypasses the DAOs. NULL is
    // admitted for the interval step flag, which may be unset, but not for playback_enabled.
    const std::vector<Case> cases{
        {"UPDATE metronome_presets SET interval_bpm_step_enabled = NULL", true},
        {"UPDATE metronome_presets SET interval_bpm_step_enabled = 0", true},
        {"UPDATE metronome_presets SET interval_bpm_step_enabled = 1", true},
        {"UPDATE metronome_presets SET interval_bpm_step_enabled = 2", false},
        {"UPDATE setlist_items SET playback_enabled = NULL", false},
        {"UPDATE setlist_items SET playback_enabled = 2", false},
        {"UPDATE setlist_items SET play_attached_audio = 2", false},
        {"UPDATE songs SET linked_audio_play_in_live_mode = 2", false},
        {"UPDATE songs SET linked_audio_play_in_live_mode = 0", true},
    };
    for (const Case &c : cases) {
        // A refused statement changes nothing, so one case can't disturb the next.
        bool accepted = true;
        try {
            execute(c.update);
        } catch (const zt::sqlite::SqliteError &) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.update;
    }
}

}  // namespace
}  // namespace zentrik
