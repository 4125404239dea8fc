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

#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace zentrik {
namespace {

using db::TableRow;
using zt::sqlite::Connection;

// The columns of an entry's row in the table's column order, each handed to
// sink(field, value) with a text, an integer or an optional of either. One
// description serves writing a row and comparing a stored one in place.
// `id` is scratch space for the row id, reused from row to row.
template <typename Sink>
void describeEntry(Sink &sink, std::string &id, const std::string &songId, std::size_t position,
                   const SongBeatmapEntry &entry) {
    id.assign(songId).append(":").append(std::to_string(entry.playbackBarIndex()));
    sink("id", std::string_view(id));
    sink("songId", std::string_view(songId));
    sink("sortOrder", static_cast<std::int64_t>(position));
    sink("playbackBarIndex", entry.playbackBarIndex());
    sink("barLabel", std::string_view(entry.barLabel()));
    sink("barKind", enumName(entry.barKind()));
    sink("repeatPass", entry.repeatPass());
    sink("notationBarIndex", entry.notationBarIndex());
    sink("loopId", entry.loopId());
    sink("alternativeEndingId", entry.alternativeEndingId());
    sink("alternativeEndingBarIndex", entry.alternativeEndingBarIndex());
    sink("bpm", entry.bpm());
    sink("beatsPerBar", entry.beatsPerBar());
    sink("beatUnit", entry.beatUnit());
    sink("subdivision", enumName(entry.subdivision()));
    sink("accentPatternJson", std::string_view(db::encodeAccentLevels(entry.accentPattern())));
    sink("eventsJson", std::string_view(db::encodeBeatmapEvents(entry.events())));
    sink("audioCueTriggersJson", std::string_view(db::encodeAudioCueTriggers(entry.audioCueTriggers())));
}

// Walks the table's columns in order (as columnList gives them) beside an
// entry's description; Derived takes each value as a text, an integer or a
// null. The description and the table must agree on the column order.
template <typename Derived>
struct ColumnWalk {
    int column = 0;

    template <typename T>
    void operator()(std::string_view field, const std::optional<T> &optional) {
        auto &self = static_cast<Derived &>(*this);
        if (optional) {
            self(field, std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>(*optional));
        } else {
            self.null(field);
        }
    }

protected:
    int enter(std::string_view field) {
        if (db::tables::songBeatmapEntries.columns[static_cast<std::size_t>(column)].field != field)
            throw std::logic_error("Beat-map column " + std::string(field) + " is out of order");
        return column++;
    }
};

// Binds a row to the insert statement.
struct RowBinder : ColumnWalk<RowBinder> {
    using ColumnWalk::operator();
    zt::sqlite::RowInserter &inserter;

    explicit RowBinder(zt::sqlite::RowInserter &inserter) : inserter(inserter) {}
    void operator()(std::string_view field, std::string_view text) {
        enter(field);
        inserter.add(text);
    }
    void operator()(std::string_view field, std::int64_t number) {
        enter(field);
        inserter.add(number);
    }
    void null(std::string_view field) {
        enter(field);
        inserter.addNull();
    }
};

// Compares with the cursor's current row, which holds the table's columns in
// their order.
struct RowComparer : ColumnWalk<RowComparer> {
    using ColumnWalk::operator();
    const zt::sqlite::Cursor &row;
    bool equal = true;

    explicit RowComparer(const zt::sqlite::Cursor &row) : row(row) {}
    void operator()(std::string_view field, std::string_view text) {
        const int at = enter(field);
        equal = equal && row.isText(at) && row.text(at) == text;
    }
    void operator()(std::string_view field, std::int64_t number) {
        const int at = enter(field);
        equal = equal && row.isInteger(at) && row.integer(at) == number;
    }
    void null(std::string_view field) {
        const int at = enter(field);
        equal = equal && row.isNull(at);
    }
};

const std::string &insertBeatmapRow() {
    static const std::string sql = [] {
        std::string text = R"(INSERT INTO "song_beatmap_entries" ()" +
                           db::columnList(db::tables::songBeatmapEntries) + ") VALUES (";
        for (std::size_t i = 0; i < db::tables::songBeatmapEntries.columns.size(); ++i)
            text += i ? ", ?" : "?";
        return text + ")";
    }();
    return sql;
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

std::string selectBeatmapRows() {
    return "SELECT " + db::columnList(db::tables::songBeatmapEntries) + R"( FROM "song_beatmap_entries")";
}

std::vector<zt::sqlite::Row> storedBeatmapRows(Connection &connection, std::string_view songId) {
    return connection.query(selectBeatmapRows() + R"( WHERE "song_id" = ? ORDER BY "sort_order")", {songId});
}

// Every start rebuilds every beat map, and nearly all come out as stored:
// comparing in place costs a fraction of rewriting the rows, their indexes
// and the log.
void storeIfChanged(Connection &connection, const std::string &songId, const SongBeatmap &beatmap) {
    const auto &entries = beatmap.entries();
    bool same = true;
    bool anyStored = false;
    {
        zt::sqlite::Cursor rows = connection.cursor(
            selectBeatmapRows() + R"( WHERE "song_id" = ? ORDER BY "sort_order")", {songId});
        std::string id;
        std::size_t i = 0;
        for (; same && rows.next(); ++i) {
            anyStored = true;
            RowComparer comparer(rows);
            if (i < entries.size()) describeEntry(comparer, id, songId, i, entries[i]);
            same = i < entries.size() && comparer.equal;
        }
        same = same && i == entries.size();
    }
    if (same) return;
    if (anyStored) db::deleteWhere(connection, db::tables::songBeatmapEntries, "song_id", songId);
    // Bound in place: a first start after a restore writes every row of the library.
    zt::sqlite::RowInserter inserter = connection.inserter(insertBeatmapRow());
    std::string id;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        RowBinder binder(inserter);
        describeEntry(binder, id, songId, i, entries[i]);
        inserter.run();
    }
}

}  // namespace

void SongDao::replaceBeatmap(Connection &connection, const Song &song) {
    connection.transaction(
        [&] { storeIfChanged(connection, song.id(), SongPlaybackBeatmapBuilder().build(song)); });
}

void SongDao::refreshAllBeatmaps(
    Connection &connection,
    const std::function<void(const std::string &id, std::exception_ptr error)> &skipped) {
    connection.transaction([&] {
        const SongPlaybackBeatmapBuilder builder;
        forEachSong(
            connection,
            [&](const Song &song) {
                std::optional<SongBeatmap> beatmap;
                try {
                    beatmap.emplace(builder.build(song));
                } catch (const Error &) {
                    skipped(song.id(), std::current_exception());
                    return;
                }
                storeIfChanged(connection, song.id(), *beatmap);
            },
            skipped);
    });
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
