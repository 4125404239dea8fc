// The stored beat map of a song: one "song_beatmap_entries" row per playback
// bar, its events and cue triggers as JSON text, so that live playback reads
// a whole beat map with one query.

#include "core/db/json_columns.h"
#include "core/db/schema.h"
#include "core/db/song_dao.h"
#include "core/db/table_row.h"
#include "core/db/table_statements.h"
#include "core/errors.h"
#include "core/timing/song_playback_beatmap.h"

namespace zentrik {
namespace {

using db::InsertValue;
using db::TableRow;
using zt::sqlite::Connection;

InsertValue beatmapEntryCompanion(const std::string &songId, std::size_t position,
                                  const SongBeatmapEntry &entry) {
    InsertValue value(db::tables::songBeatmapEntries);
    value.set("id", songId + ":" + std::to_string(entry.playbackBarIndex()))
        .set("songId", songId)
        .set("sortOrder", static_cast<std::int64_t>(position))
        .set("playbackBarIndex", entry.playbackBarIndex())
        .set("barLabel", entry.barLabel())
        .set("barKind", std::string(enumName(entry.barKind())))
        .set("repeatPass", entry.repeatPass())
        .set("notationBarIndex", entry.notationBarIndex())
        .set("loopId", entry.loopId())
        .set("alternativeEndingId", entry.alternativeEndingId())
        .set("alternativeEndingBarIndex", entry.alternativeEndingBarIndex())
        .set("bpm", entry.bpm())
        .set("beatsPerBar", entry.beatsPerBar())
        .set("beatUnit", entry.beatUnit())
        .set("subdivision", std::string(enumName(entry.subdivision())))
        .set("accentPatternJson", db::encodeAccentLevels(entry.accentPattern()))
        .set("eventsJson", db::encodeBeatmapEvents(entry.events()))
        .set("audioCueTriggersJson", db::encodeAudioCueTriggers(entry.audioCueTriggers()));
    return value;
}

SongBeatmapEntry mapBeatmapEntry(const TableRow &row) {
    const auto barKind = enumByName<SongBeatmapBarKind>(row.text("bar_kind"));
    const auto subdivision = enumByName<Subdivision>(row.text("subdivision"));
    auto accentPattern = db::decodeAccentLevels(row.text("accent_pattern_json"));
    auto events = db::decodeBeatmapEvents(row.text("events_json"));
    auto triggers = db::decodeAudioCueTriggers(row.text("audio_cue_triggers_json"));
    return SongBeatmapEntry({.playbackBarIndex = row.integer("playback_bar_index"),
                             .barLabel = row.text("bar_label"),
                             .barKind = barKind,
                             .repeatPass = row.integer("repeat_pass"),
                             .notationBarIndex = row.optionalInteger("notation_bar_index"),
                             .loopId = row.optionalText("loop_id"),
                             .alternativeEndingId = row.optionalText("alternative_ending_id"),
                             .alternativeEndingBarIndex = row.optionalInteger("alternative_ending_bar_index"),
                             .bpm = row.integer("bpm"),
                             .beatsPerBar = row.integer("beats_per_bar"),
                             .beatUnit = row.integer("beat_unit"),
                             .subdivision = subdivision,
                             .accentPattern = std::move(accentPattern),
                             .events = std::move(events),
                             .audioCueTriggers = std::move(triggers)});
}

std::vector<zt::sqlite::Row> storedBeatmapRows(Connection &connection, std::string_view songId) {
    return connection.query("SELECT " + db::columnList(db::tables::songBeatmapEntries) +
                                R"( FROM "song_beatmap_entries" WHERE "song_id" = ? ORDER BY "sort_order")",
                            {songId});
}

// Every start rebuilds every beat map, and nearly all come out as stored:
// comparing costs a fraction of rewriting the rows, their indexes and the log.
bool storedRowsEqual(Connection &connection, const std::string &songId,
                     const std::vector<InsertValue> &values) {
    const auto rows = storedBeatmapRows(connection, songId);
    if (rows.size() != values.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!values[i].matches(rows[i])) return false;
    }
    return true;
}

}  // namespace

void SongDao::replaceBeatmap(Connection &connection, const Song &song) {
    const SongBeatmap beatmap = SongPlaybackBeatmapBuilder().build(song);
    std::vector<InsertValue> values;
    values.reserve(beatmap.entries().size());
    for (std::size_t i = 0; i < beatmap.entries().size(); ++i)
        values.push_back(beatmapEntryCompanion(song.id(), i, beatmap.entries()[i]));
    if (storedRowsEqual(connection, song.id(), values)) return;
    db::deleteWhere(connection, db::tables::songBeatmapEntries, "song_id", song.id());
    db::insertBatch(connection, values);
}

void SongDao::regenerateBeatmap(Connection &connection, std::string_view songId) {
    connection.transaction([&] {
        const auto song = getSongById(connection, songId);
        if (!song)
            throw StateError("Cannot regenerate beatmap: song not found (" + std::string(songId) + ")");
        replaceBeatmap(connection, *song);
    });
}

SongBeatmap SongDao::getSongBeatmap(Connection &connection, std::string_view songId) {
    const auto rows = storedBeatmapRows(connection, songId);
    if (rows.empty()) throw StateError("Beatmap not found for song: " + std::string(songId));
    std::vector<SongBeatmapEntry> entries;
    entries.reserve(rows.size());
    for (const auto &row : rows)
        entries.push_back(mapBeatmapEntry(TableRow::read(db::tables::songBeatmapEntries, row)));
    return SongBeatmap(std::move(entries));
}

}  // namespace zentrik
