// Loading songs: one query per child table, for one song or for all songs at
// once, the ending tables joined over their songs, then grouped in memory.

#include "core/db/audio_cue_columns.h"
#include "core/db/json_columns.h"
#include "core/db/schema.h"
#include "core/db/song_dao.h"
#include "core/db/table_statements.h"

#include "core/errors.h"

#include "sqlite/error.h"

#include <map>
#include <unordered_map>

namespace zentrik {
namespace {

using db::TableDefinition;
using db::TableRef;
using db::TableRow;
using zt::sqlite::Connection;

// Shared by every query that lists songs, so that songs, summaries and ids come in the same order.
// The id settles the order of songs with equal creation times. The text starts with a space
// because it is appended to a finished SELECT.
constexpr std::string_view songOrder = R"( ORDER BY "created_at" DESC, "id" ASC)";

// The child rows of songs, by table, each list in the song's own order. A
// row that cannot be read leaves its song with an error instead, so that the
// other songs still load.
struct SongParts {
    // Each list is flat for the whole song: endings holds those of all its loops, and the ending
    // lists hold the rows of all its endings. loadSongFromRow sorts them out by "loop_id" and
    // "alternative_ending_id".
    std::vector<TableRow> tempoChanges, loops, endings, endingTempoChanges, endingEvents, endingPatterns,
        events, patterns;
    // The first error met while reading this song's rows. Once it is set, loadSongFromRow throws
    // it rather than build a song that lacks a row.
    std::exception_ptr error;
};
using PartsBySong = std::unordered_map<std::string, SongParts>;
using PartList = std::vector<TableRow> SongParts::*;

// One query per child table, for one song or (songId empty) for all songs at
// once: the rows carry their song's id as "zt_owner". The ending tables are
// reached through their loops, so they sort by loop order, then ending order.
class SongPartsReader {
public:
    // Only a view of the id is kept, so the text behind it must live until read() returns. An
    // empty string still counts as an id and filters; only nullopt asks for all songs.
    SongPartsReader(Connection &connection, std::optional<std::string_view> songId)
        : _connection(connection), _songId(songId) {}

    // Runs eight queries, however many songs there are. The result is moved out, so a reader
    // serves one call. A song without child rows gets no entry in the map.
    PartsBySong read() {
        using namespace db::tables;
        direct(songTempoChanges, &SongParts::tempoChanges);
        direct(songLoops, &SongParts::loops);
        direct(songEvents, &SongParts::events);
        direct(songBarBeatPatterns, &SongParts::patterns);
        // Endings carry a loop id but no song id, so direct() cannot serve them. The song id comes
        // from the joined loop.
        const TableRef endings(songLoopAlternativeEndings);
        collect(endings.definition(),
                "SELECT " + endings.prefixedColumnList() + R"(, "song_loops"."song_id" AS "zt_owner")" +
                    R"( FROM "song_loop_alternative_endings")" + joinLoops("song_loop_alternative_endings") +
                    where(R"("song_loops"."song_id")") +
                    R"( ORDER BY "song_loops"."sort_order", "song_loop_alternative_endings"."sort_order")",
                &SongParts::endings, endings.aliasedName());
        endingChild(songAlternativeEndingTempoChanges, &SongParts::endingTempoChanges);
        endingChild(songAlternativeEndingEvents, &SongParts::endingEvents);
        endingChild(songAlternativeEndingBeatPatterns, &SongParts::endingPatterns);
        return std::move(_parts);
    }

private:
    // Adds the one placeholder that collect() binds. Both decide by _songId, so a query built
    // without this clause would not match the bound value when a single song is read.
    std::string where(std::string_view ownerColumn) const {
        return _songId ? " WHERE " + std::string(ownerColumn) + " = ?" : std::string();
    }

    static std::string joinLoops(std::string_view endingsTable) {
        return R"( INNER JOIN "song_loops" ON "song_loops"."id" = )" + db::quoted(endingsTable) +
               R"(."loop_id")";
    }

    // Sorting by position alone is enough even for all songs. Two songs with two loops each come
    // back as 0, 0, 1, 1 with the songs mixed, and collect() hands each row to its owner, where
    // each list again reads 0, 1.
    void direct(const TableDefinition &table, PartList list) {
        collect(table,
                "SELECT " + db::columnList(table) + R"(, "song_id" AS "zt_owner" FROM )" +
                    db::quoted(table.name) + where(R"("song_id")") + R"( ORDER BY "sort_order")",
                list, {});
    }

    // Goes two steps up, from the row to its ending and from there to the loop, which knows the
    // song. The order columns need their table names because all three tables have a "sort_order".
    void endingChild(const TableDefinition &table, PartList list) {
        const TableRef child(table);
        const std::string name = db::quoted(table.name);
        collect(
            table,
            "SELECT " + child.prefixedColumnList() + R"(, "song_loops"."song_id" AS "zt_owner" FROM )" +
                name +
                R"( INNER JOIN "song_loop_alternative_endings" ON "song_loop_alternative_endings"."id" = )" +
                name + R"(."alternative_ending_id")" + joinLoops("song_loop_alternative_endings") +
                where(R"("song_loops"."song_id")") +
                R"( ORDER BY "song_loops"."sort_order", "song_loop_alternative_endings"."sort_order", )" +
                name + R"(."sort_order")",
            list, child.aliasedName());
    }

    // The prefix must match how the SELECT named its columns: the alias of the TableRef for joined
    // queries, empty for those of direct().
    void collect(const TableDefinition &table, const std::string &sql, PartList list,
                 std::string_view prefix) {
        const auto rows = _songId ? _connection.query(sql, {*_songId}) : _connection.query(sql);
        for (const auto &row : rows) {
            // Done outside the try block: the owner must be known before an error can be charged
            // to a song. If the owner itself cannot be read, the exception ends the whole read.
            SongParts &parts = _parts[row.get<std::string>("zt_owner")];
            try {
                (parts.*list).push_back(TableRow::read(table, row, prefix));
            } catch (const zt::sqlite::RowError &) {
                // Later errors of the same song are dropped and the loop goes on, so one bad row
                // costs only its own song. Exceptions other than RowError are not held back here.
                if (!parts.error) parts.error = std::current_exception();
            }
        }
    }

    Connection &_connection;
    std::optional<std::string_view> _songId;
    PartsBySong _parts;
};

// Serves the song's table and the ending's table alike, so both need these columns under the same
// names.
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
    // The flag comes from the caller, which knows which table the row is from. For a row of an
    // ending the "repeat_pass" column is not even asked for, as that table has none.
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
    // Nulls in the other columns fall back to an offset of 0 ms, a volume of 100 percent and
    // playing in live mode. A row with a path but no display name gives no file at all, and saving
    // the loaded song then empties all five columns.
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
    // Rows of different parents may be mixed. With the parents A, B, A, the first and third rows
    // become A's list, in that order, and the second becomes B's.
    for (const TableRow &row : rows) groups[row.text(parentColumn)].push_back(map(row));
    return groups;
}

// Moves the list out of the group, so each key is good for one call. A parent without rows has no
// group and gets an empty list, which is a normal case and not an error.
template <typename T>
std::vector<T> take(std::map<std::string, std::vector<T>, std::less<>> &groups, const std::string &key) {
    const auto found = groups.find(key);
    return found == groups.end() ? std::vector<T>{} : std::move(found->second);
}

// Builds the song from the innermost records outwards, because each record is constructed with its
// finished children. It empties the song's entry in partsBySong, so a song can be loaded only once
// from the same map.
Song loadSongFromRow(const TableRow &songRow, PartsBySong &partsBySong) {
    const std::string &songId = songRow.text("id");
    SongParts parts;
    // No entry means no child rows were found, and the song is built with empty lists.
    if (const auto found = partsBySong.find(songId); found != partsBySong.end())
        parts = std::move(found->second);
    if (parts.error) std::rethrow_exception(parts.error);
    const auto &tempoChangeRows = parts.tempoChanges;
    const auto &loopRows = parts.loops;
    const auto &endingRows = parts.endings;
    const auto &endingTempoRows = parts.endingTempoChanges;
    const auto &endingEventRows = parts.endingEvents;
    const auto &endingPatternRows = parts.endingPatterns;
    const auto &eventRows = parts.events;
    const auto &patternRows = parts.patterns;

    // These three groups must exist before the endings are built, since the lambda below takes
    // each ending's lists out of them.
    auto endingTempoChanges =
        groupBy<SongTempoChange>(endingTempoRows, "alternative_ending_id", mapTempoChange);
    auto endingEvents = groupBy<SongEvent>(endingEventRows, "alternative_ending_id", mapSongEvent);
    auto endingPatterns =
        groupBy<SongBarBeatPattern>(endingPatternRows, "alternative_ending_id",
                                    [](const TableRow &row) { return mapBeatPattern(row, false); });
    // Runs before the loops for the same reason: each loop takes its endings from here by its own
    // id. The order within a loop is that of the query.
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

// Ends without a condition or an order, which callers append with a leading space.
std::string selectSongs() {
    return "SELECT " + db::columnList(db::tables::songs) + R"( FROM "songs")";
}

}  // namespace

std::optional<Song> SongDao::getSongById(Connection &connection, std::string_view id) {
    const auto row = connection.queryOne(selectSongs() + R"( WHERE "id" = ?)", {id});
    // An unknown id returns here, before any child table is queried.
    if (!row) return std::nullopt;
    PartsBySong parts = SongPartsReader(connection, id).read();
    return loadSongFromRow(TableRow::read(db::tables::songs, *row), parts);
}

std::vector<Song> SongDao::getAllSongs(Connection &connection) {
    std::vector<Song> songs;
    // With no handler given, the first unreadable song throws out of forEachSong, and the songs
    // collected so far are lost with it.
    forEachSong(
        connection, [&songs](Song song) { songs.push_back(std::move(song)); }, nullptr);
    return songs;
}

void SongDao::forEachSong(Connection &connection, const std::function<void(Song)> &visit,
                          const std::function<void(const std::string &, std::exception_ptr)> &unreadable) {
    // The song rows and all child rows are in memory before the first visit. A visitor may
    // therefore write to the database, as refreshAllBeatmaps does, without disturbing a query that
    // is still being read.
    const auto songRows = connection.query(selectSongs() + std::string(songOrder));
    PartsBySong parts = SongPartsReader(connection, std::nullopt).read();
    for (const auto &row : songRows) {
        if (!unreadable) {
            visit(loadSongFromRow(TableRow::read(db::tables::songs, row), parts));
            continue;
        }
        // Kept outside the try block so that the song can be visited after it. An exception thrown
        // by visit is then not mistaken for an unreadable song, but ends the loop.
        std::optional<Song> song;
        try {
            song = loadSongFromRow(TableRow::read(db::tables::songs, row), parts);
        } catch (const Error &) {
            // The id comes from the raw row, since there is no Song to ask.
            unreadable(row.get<std::string>("id"), std::current_exception());
        } catch (const zt::sqlite::RowError &) {
            unreadable(row.get<std::string>("id"), std::current_exception());
        }
        if (song) visit(std::move(*song));
    }
}

// Touches no child table, so a song whose child rows cannot be read still has its summary,
// although loading it in full fails.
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
    // Needs only the id column, so songs that forEachSong would report as unreadable are listed
    // here as well.
    for (const auto &row : connection.query(R"(SELECT "id" FROM "songs")" + std::string(songOrder)))
        ids.push_back(row.get<std::string>("id"));
    return ids;
}

}  // namespace zentrik
