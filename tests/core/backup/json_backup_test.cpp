/*
 * Tests the JSON backup against a database: records saved through the repositories are exported as
 * text, and text is restored into the library. Expected documents come from a golden file, from
 * literals or from encodeBackupDocument(), so a restore can be tested without the exporter. A
 * fixed export moment makes two exports of the same library equal as text, and snapshots use this
 * to show that a failed restore changed nothing. Beat maps are compared apart from the document,
 * against freshly regenerated ones where a restore has to rebuild them.
 */
#include "core/backup/backup_document_encoder.h"
#include "core/backup/json_backup_exporter.h"
#include "core/backup/json_backup_restorer.h"
#include "core/errors.h"

#include "repository_test.h"
#include "support/run_task.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace zentrik {
namespace {

using namespace std::chrono_literals;
using namespace testing;  // sample records and helpers
using Json = nlohmann::ordered_json;

// 2024-05-01T18:30:00.123456Z
const DateTime exportMoment = at(1714588200) + 123456us;

// In the order the repositories list them. Every kind of record and value: loops with alternative endings,
// cues of each kind, patterns with and without a pass, a song with and one without linked audio, texts that
// JSON must escape and texts it must not, presets with and without interval training.
BackupDocument sampleLibrary() {
    const SongEvent drop({.id = "b-e1",
                          .barIndex = 3,
                          .label = "Drop \x01",
                          .audioCue = AudioCue({.type = AudioCueType::customFile,
                                                .customFilePath = "/audio/drop.wav",
                                                .customFileDisplayName = "drop.wav",
                                                .volumePercent = 60}),
                          .audioCueBarsBefore = 1});
    // The quotes, the backslash and the tab need escapes in JSON; the accents and the emoji may
    // stand as plain UTF-8, at two to four bytes each.
    const Song plain = plainSong("b", at(1700000100), "Café \"Ünïcødé\" \\ ☕🎸\tend");
    // Tests compare these lists directly with what the repositories return, so their order
    // matters. The presets go by name and not by id, as p1, p3, p2, and "Árbol" stands last, its
    // first letter coming after the unaccented ones.
    return {
        .songs = {plain.copyWith({.songEvents = std::vector<SongEvent>{drop}}), fullSong("a")},
        .setlists = {sampleSetlist("s")},
        .presets = {
            samplePreset("p1", "Ballad",
                         IntervalSettings({.interval = 90s, .bpmStepEnabled = true, .bpmStep = 3})),
            samplePreset("p3", "Count",
                         IntervalSettings(
                             {.interval = 45s, .bpmStepEnabled = false, .bpmStep = 1, .maxDuration = 10min})),
            samplePreset("p2", "Árbol")}};
}

// What a reader of the library sees: every record and every stored beat map.
struct LibrarySnapshot {
    // Exported with the fixture's fixed moment, so a difference here means that the records
    // differ.
    std::string document;
    std::vector<std::vector<SongBeatmapEntry>> beatmaps;
    bool operator==(const LibrarySnapshot &) const = default;
};

class JsonBackupTest : public RepositoryTest {
protected:
    JsonBackupExporter exporter{songs, setlists, presets, [] { return exportMoment; }};
    // The restorer gets the database and not the repositories, so the tests can use the
    // repositories as a separate view of what it wrote.
    JsonBackupRestorer restorer{*database};

    // Saves through the repositories, beat maps regenerated as the editors do.
    void store(const BackupDocument &library) {
        // The song has to be saved first, because regenerateBeatmap() receives just the id and
        // works from what is stored.
        for (const Song &song : library.songs) {
            runTask(songs.saveSong(song));
            runTask(songs.regenerateBeatmap(song.id()));
        }
        for (const Setlist &setlist : library.setlists) runTask(setlists.saveSetlist(setlist));
        for (const MetronomePreset &preset : library.presets) runTask(presets.savePreset(preset));
    }
    std::string exportNow() { return runTask(exporter.exportJson()); }
    void restore(const std::string &text) { runTask(restorer.restoreJson(text)); }

    LibrarySnapshot snapshot() {
        LibrarySnapshot result{.document = exportNow(), .beatmaps = {}};
        for (const Song &song : runTask(songs.getAllSongs()))
            result.beatmaps.push_back(runTask(songs.loadSongBeatmap(song.id())).entries());
        return result;
    }
};

std::string readGolden(const char *name) {
    QFile file(QStringLiteral(ZENTRIK_BACKUP_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) return "missing fixture";
    return file.readAll().toStdString();
}

TEST_F(JsonBackupTest, TheExportMatchesTheGoldenDocumentByteForByte) {
    store(sampleLibrary());
    const std::string text = exportNow();
    const std::string golden = readGolden("golden_backup.json");
    EXPECT_EQ(text, golden);
    if (text != golden) {
        // The mismatch is already recorded at this point; the file gives the full text to compare
        // with the golden one, written as raw bytes so that line endings stay as exported.
        QFile actual(QStringLiteral("golden_backup.actual.json"));
        if (actual.open(QIODevice::WriteOnly)) actual.write(text.data(), static_cast<qint64>(text.size()));
        ADD_FAILURE() << "the export was written to golden_backup.actual.json in the working folder";
    }
}

TEST_F(JsonBackupTest, AnEmptyLibraryWritesEmptyArraysOnTheirKeysLines) {
    EXPECT_EQ(exportNow(),
              "{\n"
              "  \"schemaVersion\": 1,\n"
              "  \"exportedAt\": \"2024-05-01T18:30:00.123456Z\",\n"
              "  \"songs\": [],\n"
              "  \"setlists\": [],\n"
              "  \"presets\": []\n"
              "}");
}

TEST_F(JsonBackupTest, ExportRestoreExportGivesTheSameTextButTheExportMoment) {
    store(sampleLibrary());
    const std::string first = exportNow();
    // The tables are emptied by SQL, so the records in the second export must have come from the
    // restored text.
    runTask(database->database().run([](zt::sqlite::Connection &connection) {
        connection.execute("DELETE FROM songs");
        connection.execute("DELETE FROM setlists");
        connection.execute("DELETE FROM metronome_presets");
    }));

    restore(first);
    // This clock is one hour later, so 19:30 in the second text shows that exportedAt comes from
    // the exporter's clock and not from the document restored before.
    JsonBackupExporter later(songs, setlists, presets, [] { return exportMoment + 1h; });
    std::string second = runTask(later.exportJson());
    const std::string laterMoment = "\"exportedAt\": \"2024-05-01T19:30:00.123456Z\"";
    // Replacing at npos would throw, so the test stops here if the later moment is absent. Once
    // this one text is put back, the two documents must match byte for byte.
    ASSERT_NE(second.find(laterMoment), std::string::npos);
    second.replace(second.find(laterMoment), laterMoment.size(),
                   "\"exportedAt\": \"2024-05-01T18:30:00.123456Z\"");
    EXPECT_EQ(second, first);
}

// Loops come back from a backup without their alternative endings.
Song withoutAlternativeEndings(const Song &song) {
    std::vector<SongLoop> loops;
    for (const SongLoop &loop : song.loops()) {
        // The loop is rebuilt from a copy of its fields with one list cleared, so anything else
        // lost in a restore still shows as a difference. The round trip above gives the same text
        // although restored loops lack these endings, so the export does not write them either.
        auto fields = loop.fields();
        fields.alternativeEndings.clear();
        loops.emplace_back(fields);
    }
    return song.copyWith({.loops = loops});
}

// Encodes the records as given, without storing and reading them first, so a restore test does not
// depend on the exporter.
std::string documentOf(const BackupDocument &library) {
    return encodeBackupDocument(library, exportMoment);
}

TEST_F(JsonBackupTest, ARestoreReplacesTheWholeLibraryInOneCommitAndRebuildsEveryBeatmap) {
    store({.songs = {plainSong("old", at(1600000000))},
           .setlists = {sampleSetlist("old-set")},
           .presets = {samplePreset("old-preset", "Old")}});
    const BackupDocument library = sampleLibrary();
    // Started after the old library is stored, so the log counts the commits of the restore alone.
    CommitLog commits(*database);

    restore(documentOf(library));
    barrier(*database);

    EXPECT_EQ(commits.notices.size(), 1u);
    EXPECT_EQ(runTask(songs.getAllSongs()),
              (std::vector<Song>{library.songs[0], withoutAlternativeEndings(library.songs[1])}));
    // The item that names a song absent from the library comes back as it was.
    EXPECT_EQ(runTask(setlists.getAllSetlists()), library.setlists);
    EXPECT_EQ(runTask(presets.getAllPresets()), library.presets);
    for (const Song &song : library.songs) {
        // The restored beat map has to be read before regenerateBeatmap() overwrites it. Equality
        // then shows that the restore built what the editors would build.
        const SongBeatmap restored = runTask(songs.loadSongBeatmap(song.id()));
        runTask(songs.regenerateBeatmap(song.id()));
        EXPECT_EQ(runTask(songs.loadSongBeatmap(song.id())), restored) << song.id();
    }
}

TEST_F(JsonBackupTest, StoredRecordsThatNoLongerReadDoNotBlockARestore) {
    store(sampleLibrary());
    // Each statement spoils one kind of record: a preset, a setlist step and a song pattern. A
    // restore that first decoded the old library would stumble over them.
    execute("UPDATE metronome_presets SET accent_pattern_json = 'not json'");
    execute("UPDATE setlist_transition_steps SET type = 'gone'");
    execute("UPDATE song_bar_beat_patterns SET subdivision = 'gone'");
    // Proves that the spoiled presets really fail to load; otherwise the test could pass even if
    // the updates had no effect.
    ASSERT_NE(failureOf(presets.getAllPresets()), "no failure");

    const BackupDocument library = sampleLibrary();
    restore(documentOf(library));
    EXPECT_EQ(runTask(presets.getAllPresets()), library.presets);
    EXPECT_EQ(runTask(setlists.getAllSetlists()), library.setlists);
    EXPECT_EQ(runTask(songs.loadSong("a")), withoutAlternativeEndings(fullSong("a")));
}

TEST_F(JsonBackupTest, AFailedReadFailsTheExport) {
    database->close();
    EXPECT_EQ(failureOf(exporter.exportJson()), "The database is closed");
}

TEST_F(JsonBackupTest, ADocumentWithEmptyListsEmptiesTheLibrary) {
    store(sampleLibrary());
    restore(documentOf({}));
    // Child tables are listed beside their parents, so rows left behind without an owner would be
    // found.
    for (const char *table : {"songs", "song_tempo_changes", "song_beatmap_entries", "setlists",
                              "setlist_items", "setlist_transition_steps", "metronome_presets"})
        EXPECT_EQ(count(table), 0) << table;
}

TEST_F(JsonBackupTest, UnknownKeysAreIgnoredAndOptionalValuesTakeTheirDefaults) {
    Json document = Json::parse(documentOf(sampleLibrary()));
    document["comment"] = "kept by hand";
    // Index 1 is the full song "a". Alternative endings given in a document are ignored like the
    // unknown "colour" key, so the result equals the song without them.
    Json &loop = document["songs"][1]["loops"][0];
    loop["alternativeEndings"] = Json::parse(R"([{"id": "x", "repeatPass": 1, "lengthBars": 2}])");
    loop["colour"] = "red";
    Json &preset = document["presets"][0];
    preset.erase("clickSoundSet");
    // A null counts as absent: the volume takes its default of 100, just as the erased sound set
    // becomes tock.
    preset["masterVolumePercent"] = nullptr;
    document["presets"][2].erase("intervalSettings");
    // 22:15 at +02:00 is 20:15 UTC, two hours before the sample's own 22:15 UTC, which is
    // 1700000100.
    document["songs"][0]["createdAt"] = "2023-11-14T22:15:00+02:00";
    restore(document.dump());

    EXPECT_EQ(runTask(songs.loadSong("a")), withoutAlternativeEndings(fullSong("a")));
    EXPECT_EQ(runTask(songs.loadSong("b")).createdAt(), at(1700000100) - 2h);
    const auto restoredPresets = runTask(presets.getAllPresets());
    ASSERT_EQ(restoredPresets.size(), 3u);
    EXPECT_EQ(restoredPresets[0].clickSoundSet(), ClickSoundSet::tock);
    EXPECT_EQ(restoredPresets[0].masterVolumePercent(), 100);
    EXPECT_EQ(restoredPresets[2], samplePreset("p2", "Árbol"));
}

TEST_F(JsonBackupTest, OfRecordsWithTheSameIdTheLaterInTheDocumentWins) {
    const Song first = plainSong("x", at(1700000000), "First");
    const Song second = fullSong("x", at(1700000000));
    MetronomePreset laterPreset = samplePreset("p", "Later");
    restore(documentOf({.songs = {first, second},
                        .setlists = {sampleSetlist("s"), sampleSetlist("s").copyWith({.title = "Later"})},
                        .presets = {samplePreset("p", "Earlier"), laterPreset}}));

    EXPECT_EQ(runTask(songs.getAllSongs()), std::vector<Song>{withoutAlternativeEndings(second)});
    EXPECT_EQ(runTask(setlists.loadSetlist("s")).title(), "Later");
    EXPECT_EQ(runTask(presets.getAllPresets()), std::vector<MetronomePreset>{laterPreset});
    EXPECT_EQ(runTask(songs.loadSongBeatmap("x")).entries().size(), [&] {
        runTask(songs.regenerateBeatmap("x"));
        return runTask(songs.loadSongBeatmap("x")).entries().size();
    }());
}

TEST_F(JsonBackupTest, AMalformedDocumentFailsWithTheFirstFaultAndLeavesTheLibraryAsItWas) {
    store({.songs = {fullSong("old", at(1600000000))},
           .setlists = {sampleSetlist("old-set")},
           .presets = {samplePreset("old-preset", "Old")}});
    // Taken once for all cases. They share one database that is not refilled in between, so each
    // has to leave it equal to this.
    const LibrarySnapshot before = snapshot();
    // songs[0] is the plain song "b", songs[1] the full song "a".
    const Json base = Json::parse(documentOf(sampleLibrary()));

    struct Case {
        const char *name;
        std::function<std::string()> document;
        std::string failure;
        // Set for messages whose remaining text is not fixed here, such as the position of a bad
        // byte or the database's own wording.
        bool prefixOnly = false;
    };
    // Each call works on its own copy of base, so an edit cannot leak into another case. The
    // returned function keeps a reference to base, which therefore has to outlive the cases.
    const auto edited = [&](std::function<void(Json &)> edit) {
        return [&base, edit] {
            Json document = base;
            edit(document);
            return document.dump(2);
        };
    };
    const auto text = [](std::string document) { return [document] { return document; }; };
    const std::string blankSetlistTitle =
        "Invalid argument (Setlist.title): Setlist.title must contain at least 1 non-whitespace character.: "
        "\"  \"";
    // The cases go roughly by stage: parsing, the root and its version, decoding of fields,
    // validation of records, and storing. The position in the first message is where the input
    // ends: the text has 20 characters, so the fault is at column 21. 1e400 is beyond the range of
    // a double, and its message carries no position.
    const Case cases[] = {
        {"not JSON", text(R"({"schemaVersion": 1,)"),
         "This file is not a Zentrik backup: it is not valid JSON (line 1, column 21)."},
        {"a number beyond every type", text(R"({"schemaVersion": 1e400})"),
         "This file is not a Zentrik backup: it is not valid JSON."},
        {"80,000 nested arrays in a member",
         text(R"({"schemaVersion": 1, "songs": [{"title": )" + std::string(80'000, '[') +
              std::string(80'000, ']') + "}]}"),
         "This file is not a Zentrik backup: its JSON nests deeper than 64 levels."},
        {"80,000 nested arrays at the root", text(std::string(80'000, '[') + std::string(80'000, ']')),
         "This file is not a Zentrik backup: its JSON nests deeper than 64 levels."},
        {"a title that is not UTF-8",
         [&base] {
             std::string document = base.dump(2);
             const std::size_t title = document.find("Caf");
             // In UTF-8 "é" takes two bytes, starting at title + 3, right after "Caf". Overwriting
             // the first with 0xff, a byte that UTF-8 does not use, spoils the text while the JSON
             // structure around it stays intact.
             document[title + 3] = '\xff';
             return document;
         },
         "This file is not a Zentrik backup: it is not valid JSON (line", true},
        {"an array root", text("[]"), "Format error: Backup root must be a JSON object."},
        {"schema version 2", edited([](Json &d) { d["schemaVersion"] = 2; }),
         "Format error: Unsupported backup schema version: 2."},
        {"schema version as text", edited([](Json &d) { d["schemaVersion"] = "1"; }),
         "Format error: schemaVersion must be an integer."},
        {"schema version with a fraction", text(R"({"schemaVersion": 1.0})"),
         "Format error: schemaVersion must be an integer."},
        {"no songs", edited([](Json &d) { d.erase("songs"); }), "Format error: songs must be a JSON array."},
        {"no presets, after songs and setlists decoded", edited([](Json &d) { d.erase("presets"); }),
         "Format error: presets must be a JSON array."},
        {"a song that is no object", edited([](Json &d) { d["songs"].push_back(5); }),
         "Format error: songs must contain JSON objects."},
        {"a tempo with a fraction", edited([](Json &d) { d["songs"][1]["startBpm"] = 120.5; }),
         "Format error: startBpm must be an integer."},
        {"linked audio as text, before the id", edited([](Json &d) {
             d["songs"][0]["linkedAudio"] = "song.mp3";
             d["songs"][0].erase("id");
         }),
         "Format error: linkedAudio must be a JSON object."},
        {"a missing title", edited([](Json &d) { d["songs"][1].erase("title"); }),
         "Format error: title must be a string."},
        {"a bad creation time", edited([](Json &d) { d["songs"][1]["createdAt"] = "yesterday"; }),
         "Format error: Invalid date format: yesterday"},
        {"an accent level spelt with a capital", edited([](Json &d) {
             d["songs"][1]["beatPatterns"][0]["accents"] = Json::array({"low", "High"});
         }),
         "Invalid argument (name): No enum value with that name: \"High\""},
        {"an accent list with a number, tested before any name", edited([](Json &d) {
             // Both entries are bad. The number is reported although it comes second, since the
             // types of the whole list are tested before a name is looked up.
             d["songs"][1]["beatPatterns"][0]["accents"] = Json::array({"High", 1});
         }),
         "Format error: accents must contain strings."},
        {"a cue without its volume",
         edited([](Json &d) { d["songs"][1]["songEvents"][0]["audioCue"].erase("volumePercent"); }),
         "Format error: volumePercent must be an integer."},
        {"a cue of an unknown type",
         edited([](Json &d) { d["songs"][1]["songEvents"][0]["audioCue"]["type"] = "beep"; }),
         "Invalid argument (name): No enum value with that name: \"beep\""},
        {"linked audio with a text flag",
         edited([](Json &d) { d["songs"][1]["linkedAudio"]["playInLiveMode"] = "yes"; }),
         "Format error: playInLiveMode must be a boolean."},
        {"an item flag as text",
         edited([](Json &d) { d["setlists"][0]["items"][0]["playbackEnabled"] = "yes"; }),
         "Format error: playbackEnabled must be a boolean."},
        {"a step of an unknown type",
         edited([](Json &d) { d["setlists"][0]["items"][0]["transitionSteps"][0]["type"] = "countIn"; }),
         "Invalid argument (name): No enum value with that name: \"countIn\""},
        {"a preset's click sound set in the wrong case",
         edited([](Json &d) { d["presets"][0]["clickSoundSet"] = "Tock"; }),
         "Invalid argument (name): No enum value with that name: \"Tock\""},
        {"interval settings as an array",
         edited([](Json &d) { d["presets"][0]["intervalSettings"] = Json::array(); }),
         "Format error: intervalSettings must be a JSON object."},
        {"a maximum duration no duration can hold", edited([](Json &d) {
             // The limit is INT64_MAX / 1000, the most milliseconds that fit in 64 bits as
             // microseconds. Multiplied by 1000, this value passes 2^64 by 30000384 and would wrap
             // to about 30 seconds, a plausible duration, so the range has to be tested before
             // converting.
             d["presets"][0]["intervalSettings"] = {{"intervalMillis", 60000},
                                                    {"bpmStepEnabled", false},
                                                    {"bpmStep", 5},
                                                    {"maxDurationMillis", 18446744073739552}};
         }),
         "Invalid argument (maxDurationMillis): must be at most 9223372036854775: 18446744073739552"},
        {"an interval of the most milliseconds an integer holds", edited([](Json &d) {
             d["presets"][0]["intervalSettings"] = {
                 {"intervalMillis", INT64_MAX}, {"bpmStepEnabled", false}, {"bpmStep", 5}};
         }),
         "Invalid argument (intervalMillis): must be at most 9223372036854775: 9223372036854775807"},
        {"an interval of the fewest", edited([](Json &d) {
             // Multiplied by 1000 in 64 bits this value would wrap to 0 and hide how large the
             // input was, so the lower bound too is tested on the milliseconds as read.
             d["presets"][0]["intervalSettings"] = {
                 {"intervalMillis", INT64_MIN}, {"bpmStepEnabled", false}, {"bpmStep", 5}};
         }),
         "Invalid argument (intervalMillis): must be at least -9223372036854775: -9223372036854775808"},
        {"a blank setlist title", edited([](Json &d) { d["setlists"][0]["title"] = "  "; }),
         blankSetlistTitle},
        {"a song failing validation is reported before a setlist", edited([](Json &d) {
             // Both records are invalid. The song's tempo is the fault reported, so the order of
             // validation decides, not the order of these edits.
             d["setlists"][0]["title"] = "  ";
             d["songs"][1]["startBpm"] = 500;
         }),
         "Invalid argument (Song.startBpm): Song.startBpm must be between 20 and 320.: 500"},
        {"a blank preset name", edited([](Json &d) { d["presets"][1]["name"] = ""; }),
         "Invalid argument (MetronomePreset.name): Preset name must not be empty.: \"\""},
        {"two songs whose tempo changes share an id", edited([](Json &d) {
             // Each song is valid alone, and the shared id is refused when the rows are written.
             // The restore may have replaced part of the library by then, and the snapshot shows
             // that all of it is taken back.
             Json change = d["songs"][1]["tempoChanges"][0];
             change["barIndex"] = 2;
             d["songs"][0]["tempoChanges"].push_back(change);
         }),
         "UNIQUE constraint failed: song_tempo_changes.id", true},
    };
    for (const Case &testCase : cases) {
        // failureOf() gives "no failure" when the task succeeds, so a document accepted by mistake
        // fails the comparison too.
        const std::string failure = failureOf(restorer.restoreJson(testCase.document()));
        if (testCase.prefixOnly) {
            EXPECT_TRUE(failure.starts_with(testCase.failure)) << testCase.name << ": " << failure;
        } else {
            EXPECT_EQ(failure, testCase.failure) << testCase.name;
        }
        EXPECT_EQ(snapshot(), before) << testCase.name;
    }
}

}  // namespace
}  // namespace zentrik
