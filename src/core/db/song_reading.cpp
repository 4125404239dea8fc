// Loading songs: one query per child table of the song, the ending tables
// joined over the whole song, then grouped in memory.

#include "core/db/audio_cue_columns.h"
#include "core/db/json_columns.h"
#include "core/db/schema.h"
#include "core/db/song_dao.h"
#include "core/db/table_statements.h"

#include <map>

namespace zentrik {
namespace {

using db::TableDefinition;
using db::TableRef;
using db::TableRow;
using zt::sqlite::Connection;

constexpr std::string_view songOrder = R"( ORDER BY "created_at" DESC, "id" ASC)";

// The song's alternative endings, by loop order then ending order.
std::vector<TableRow> alternativeEndingRows(Connection &connection, std::string_view songId) {
    const TableRef endings(db::tables::songLoopAlternativeEndings);
    const TableRef loops(db::tables::songLoops);
    const std::string sql =
        "SELECT " + endings.prefixedColumnList() + R"( FROM "song_loop_alternative_endings")" +
        R"( INNER JOIN "song_loops" ON "song_loops"."id" = "song_loop_alternative_endings"."loop_id")" +
        R"( WHERE "song_loops"."song_id" = ?)" +
        R"( ORDER BY "song_loops"."sort_order", "song_loop_alternative_endings"."sort_order")";
    return db::readRows(endings.definition(), connection.query(sql, {songId}), endings.aliasedName());
}

// The rows of a child table of the song's alternative endings, by loop order,
// ending order, then their own order.
std::vector<TableRow> alternativeEndingChildRows(Connection &connection, const TableDefinition &table,
                                                 std::string_view songId) {
    const TableRef child(table);
    const std::string name = db::quoted(table.name);
    const std::string sql =
        "SELECT " + child.prefixedColumnList() + " FROM " + name +
        R"( INNER JOIN "song_loop_alternative_endings" ON "song_loop_alternative_endings"."id" = )" + name +
        R"(."alternative_ending_id")" +
        R"( INNER JOIN "song_loops" ON "song_loops"."id" = "song_loop_alternative_endings"."loop_id")" +
        R"( WHERE "song_loops"."song_id" = ?)" +
        R"( ORDER BY "song_loops"."sort_order", "song_loop_alternative_endings"."sort_order", )" + name +
        R"(."sort_order")";
    return db::readRows(table, connection.query(sql, {songId}), child.aliasedName());
}

SongTempoChange mapTempoChange(const TableRow &row) {
    return SongTempoChange({.id = row.text("id"),
                            .barIndex = row.integer("bar_index"),
                            .bpm = row.integer("bpm"),
                            .beatsPerBar = row.integer("beats_per_bar"),
                            .beatUnit = row.integer("beat_unit")});
}

SongEvent mapSongEvent(const TableRow &row) {
    return SongEvent({.id = row.text("id"),
                      .barIndex = row.integer("bar_index"),
                      .label = row.text("label"),
                      .audioCue = db::readAudioCue(row),
                      .audioCueBarsBefore = row.integer("audio_cue_bars_before")});
}

// Patterns inside an ending have no repeat pass.
SongBarBeatPattern mapBeatPattern(const TableRow &row, bool hasRepeatPass) {
    return SongBarBeatPattern(
        {.id = row.text("id"),
         .barIndex = row.integer("bar_index"),
         .accents = db::decodeAccentLevels(row.text("accents_json")),
         .subdivision = enumByName<Subdivision>(row.text("subdivision")),
         .repeatPass = hasRepeatPass ? row.optionalInteger("repeat_pass") : std::nullopt});
}

// Only a path and a display name together make a linked file.
std::optional<LinkedAudioFile> mapLinkedAudio(const TableRow &row) {
    auto path = row.optionalText("linked_audio_file_path");
    auto displayName = row.optionalText("linked_audio_display_name");
    if (!path || !displayName) return std::nullopt;
    return LinkedAudioFile(
        {.filePath = std::move(*path),
         .displayName = std::move(*displayName),
         .offsetMillis = row.optionalInteger("linked_audio_offset_milliseconds").value_or(0),
         .volumePercent = row.optionalInteger("linked_audio_volume_percent").value_or(100),
         .playInLiveMode = row.optionalBoolean("linked_audio_play_in_live_mode").value_or(true)});
}

template <typename T, typename Map>
std::vector<T> mapAll(const std::vector<TableRow> &rows, Map map) {
    std::vector<T> records;
    records.reserve(rows.size());
    for (const TableRow &row : rows) records.push_back(map(row));
    return records;
}

// Records grouped by a parent column, keeping the query order within a parent.
template <typename T, typename Map>
std::map<std::string, std::vector<T>, std::less<>> groupBy(const std::vector<TableRow> &rows,
                                                           std::string_view parentColumn, Map map) {
    std::map<std::string, std::vector<T>, std::less<>> groups;
    for (const TableRow &row : rows) groups[row.text(parentColumn)].push_back(map(row));
    return groups;
}

template <typename T>
std::vector<T> take(std::map<std::string, std::vector<T>, std::less<>> &groups, const std::string &key) {
    const auto found = groups.find(key);
    return found == groups.end() ? std::vector<T>{} : std::move(found->second);
}

Song loadSongFromRow(Connection &connection, const TableRow &songRow) {
    using namespace db::tables;
    const std::string &songId = songRow.text("id");
    const auto tempoChangeRows = db::selectChildRows(connection, songTempoChanges, "song_id", songId);
    const auto loopRows = db::selectChildRows(connection, songLoops, "song_id", songId);
    const auto endingRows = alternativeEndingRows(connection, songId);
    const auto endingTempoRows =
        alternativeEndingChildRows(connection, songAlternativeEndingTempoChanges, songId);
    const auto endingEventRows = alternativeEndingChildRows(connection, songAlternativeEndingEvents, songId);
    const auto endingPatternRows =
        alternativeEndingChildRows(connection, songAlternativeEndingBeatPatterns, songId);
    const auto eventRows = db::selectChildRows(connection, songEvents, "song_id", songId);
    const auto patternRows = db::selectChildRows(connection, songBarBeatPatterns, "song_id", songId);

    auto endingTempoChanges =
        groupBy<SongTempoChange>(endingTempoRows, "alternative_ending_id", mapTempoChange);
    auto endingEvents = groupBy<SongEvent>(endingEventRows, "alternative_ending_id", mapSongEvent);
    auto endingPatterns =
        groupBy<SongBarBeatPattern>(endingPatternRows, "alternative_ending_id",
                                    [](const TableRow &row) { return mapBeatPattern(row, false); });
    auto endingsByLoop = groupBy<SongLoopAlternativeEnding>(endingRows, "loop_id", [&](const TableRow &row) {
        const std::string &id = row.text("id");
        return SongLoopAlternativeEnding({.id = id,
                                          .repeatPass = row.integer("repeat_pass"),
                                          .lengthBars = row.integer("length_bars"),
                                          .tempoChanges = take(endingTempoChanges, id),
                                          .songEvents = take(endingEvents, id),
                                          .beatPatterns = take(endingPatterns, id)});
    });
    auto loops = mapAll<SongLoop>(loopRows, [&](const TableRow &row) {
        const std::string &id = row.text("id");
        return SongLoop({.id = id,
                         .startBar = row.integer("start_bar"),
                         .endBar = row.integer("end_bar"),
                         .repeatCount = row.integer("repeat_count"),
                         .alternativeEndings = take(endingsByLoop, id)});
    });

    return Song({.id = songId,
                 .title = songRow.text("title"),
                 .createdAt = songRow.dateTime("created_at"),
                 .startBpm = songRow.integer("start_bpm"),
                 .beatsPerBar = songRow.integer("beats_per_bar"),
                 .beatUnit = songRow.integer("beat_unit"),
                 .countInBars = songRow.integer("count_in_bars"),
                 .endBar = songRow.integer("end_bar"),
                 .tempoChanges = mapAll<SongTempoChange>(tempoChangeRows, mapTempoChange),
                 .loops = std::move(loops),
                 .songEvents = mapAll<SongEvent>(eventRows, mapSongEvent),
                 .beatPatterns = mapAll<SongBarBeatPattern>(
                     patternRows, [](const TableRow &row) { return mapBeatPattern(row, true); }),
                 .linkedAudio = mapLinkedAudio(songRow)});
}

std::string selectSongs() {
    return "SELECT " + db::columnList(db::tables::songs) + R"( FROM "songs")";
}

}  // namespace

std::optional<Song> SongDao::getSongById(Connection &connection, std::string_view id) {
    const auto row = connection.queryOne(selectSongs() + R"( WHERE "id" = ?)", {id});
    if (!row) return std::nullopt;
    return loadSongFromRow(connection, TableRow::read(db::tables::songs, *row));
}

std::vector<Song> SongDao::getAllSongs(Connection &connection) {
    std::vector<Song> songs;
    for (const auto &row : connection.query(selectSongs() + std::string(songOrder)))
        songs.push_back(loadSongFromRow(connection, TableRow::read(db::tables::songs, row)));
    return songs;
}

std::vector<SongSummary> SongDao::getSongSummaries(Connection &connection) {
    std::vector<SongSummary> summaries;
    const std::string query =
        R"(SELECT "id", "title", "start_bpm", "beats_per_bar", "beat_unit" FROM "songs")" +
        std::string(songOrder);
    for (const auto &row : connection.query(query)) {
        summaries.push_back({.id = row.get<std::string>("id"),
                             .title = row.get<std::string>("title"),
                             .startBpm = row.get<std::int64_t>("start_bpm"),
                             .beatsPerBar = row.get<std::int64_t>("beats_per_bar"),
                             .beatUnit = row.get<std::int64_t>("beat_unit")});
    }
    return summaries;
}

std::vector<std::string> SongDao::songIds(Connection &connection) {
    std::vector<std::string> ids;
    for (const auto &row : connection.query(R"(SELECT "id" FROM "songs")" + std::string(songOrder)))
        ids.push_back(row.get<std::string>("id"));
    return ids;
}

}  // namespace zentrik
