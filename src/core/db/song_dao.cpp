/*
 * Flattens a Song into table rows and writes them, and runs the asynchronous fronts of SongDao. A
 * save builds one InsertValue per record, with its list position as sort order, then upserts the
 * song's row and replaces its child rows table by table, all in one transaction. Parents are
 * written before the rows that name them: the song, then its loops, then their endings, then what
 * hangs from the endings. The member functions move their arguments into a job for the Database,
 * which calls the static function of the same name with a Connection.
 */
#include "core/db/song_dao.h"

#include "core/db/audio_cue_columns.h"
#include "core/db/json_columns.h"
#include "core/db/schema.h"
#include "core/db/table_statements.h"
#include "core/errors.h"

namespace zentrik {
namespace {

using db::InsertValue;
using db::TableDefinition;
using zt::sqlite::Connection;

InsertValue songCompanion(const Song &song) {
    InsertValue value(db::tables::songs);
    value.set("id", song.id())
        .set("title", song.title())
        .set("createdAt", song.createdAt())
        .set("startBpm", song.startBpm())
        .set("beatsPerBar", song.beatsPerBar())
        .set("beatUnit", song.beatUnit())
        .set("countInBars", song.countInBars())
        .set("endBar", song.endBar());
    // All five audio columns are set in either case, with an empty Field when no file is linked.
    // Saving a song whose file was removed therefore carries the removal into the row, rather than
    // leaving these columns out of the write.
    const auto &audio = song.linkedAudio();
    value.set("linkedAudioFilePath", audio ? InsertValue::Field(audio->filePath()) : InsertValue::Field())
        .set("linkedAudioDisplayName",
             audio ? InsertValue::Field(audio->displayName()) : InsertValue::Field())
        .set("linkedAudioOffsetMilliseconds",
             audio ? InsertValue::Field(audio->offsetMillis()) : InsertValue::Field())
        .set("linkedAudioVolumePercent",
             audio ? InsertValue::Field(audio->volumePercent()) : InsertValue::Field())
        .set("linkedAudioPlayInLiveMode",
             audio ? InsertValue::Field(audio->playInLiveMode()) : InsertValue::Field());
    return value;
}

// A child row: its id, its parent's id under parentField and its list position.
InsertValue childCompanion(const TableDefinition &table, std::string_view parentField,
                           const std::string &parentId, std::size_t position, const std::string &id) {
    InsertValue value(table);
    // Positions count from 0 within one parent's list, so the third event of a song gets sortOrder
    // 2. Reading sorts by this number, and the list order is kept nowhere else.
    value.set("id", id).set(parentField, parentId).set("sortOrder", static_cast<std::int64_t>(position));
    return value;
}

// The tempo changes, events and beat patterns of a song or of an ending
// (parentField "songId" or "alternativeEndingId").
struct ChildTables {
    const TableDefinition &tempoChanges;
    const TableDefinition &events;
    const TableDefinition &beatPatterns;
    // A field name as InsertValue::set takes it ("songId"), not the column name ("song_id") that
    // deleteWhere is given.
    std::string_view parentField;
};

const ChildTables songChildren{db::tables::songTempoChanges, db::tables::songEvents,
                               db::tables::songBarBeatPatterns, "songId"};
// These rows name only their ending, not the song. Finding the song of such a row takes a join
// through the ending and its loop.
const ChildTables endingChildren{db::tables::songAlternativeEndingTempoChanges,
                                 db::tables::songAlternativeEndingEvents,
                                 db::tables::songAlternativeEndingBeatPatterns, "alternativeEndingId"};

// Appends without clearing, so replaceLoops can gather the changes of many endings in one vector.
// Positions start again at 0 with each call, that is, for each parent.
void appendTempoChanges(std::vector<InsertValue> &values, const ChildTables &tables,
                        const std::string &parentId, const std::vector<SongTempoChange> &changes) {
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const SongTempoChange &change = changes[i];
        // set returns the row it was called on, here a temporary that lives until the end of this
        // statement. The std::move lets push_back take its contents instead of copying them.
        values.push_back(
            std::move(childCompanion(tables.tempoChanges, tables.parentField, parentId, i, change.id())
                          .set("barIndex", change.barIndex())
                          .set("bpm", change.bpm())
                          .set("beatsPerBar", change.beatsPerBar())
                          .set("beatUnit", change.beatUnit())));
    }
}

void appendEvents(std::vector<InsertValue> &values, const ChildTables &tables, const std::string &parentId,
                  const std::vector<SongEvent> &events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const SongEvent &event = events[i];
        InsertValue value = childCompanion(tables.events, tables.parentField, parentId, i, event.id());
        value.set("barIndex", event.barIndex()).set("label", event.label());
        // Spreads the cue over its own columns; db::readAudioCue puts it together again on
        // loading.
        db::setAudioCue(value, event.audioCue());
        value.set("audioCueBarsBefore", event.audioCueBarsBefore());
        values.push_back(std::move(value));
    }
}

void appendBeatPatterns(std::vector<InsertValue> &values, const ChildTables &tables,
                        const std::string &parentId, const std::vector<SongBarBeatPattern> &patterns) {
    // One function serves both pattern tables, and the table definition itself tells whether there
    // is a column for the repeat pass. The answer is the same for every row, so it is looked up
    // once before the loop.
    const bool hasRepeatPass = tables.beatPatterns.fieldIndex("repeatPass").has_value();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const SongBarBeatPattern &pattern = patterns[i];
        InsertValue value =
            childCompanion(tables.beatPatterns, tables.parentField, parentId, i, pattern.id());
        value.set("barIndex", pattern.barIndex())
            .set("accentsJson", db::encodeAccentLevels(pattern.accents()))
            .set("subdivision", std::string(enumName(pattern.subdivision())));
        // A pattern stored under an ending is written without its repeat pass and loads back with
        // none.
        if (hasRepeatPass) value.set("repeatPass", pattern.repeatPass());
        values.push_back(std::move(value));
    }
}

// A delete of the song's rows in the table, then one batch of the new ones.
void replaceSongChildren(Connection &connection, const TableDefinition &table, const std::string &songId,
                         const std::vector<InsertValue> &values) {
    // The delete has to come first: it takes every row of the song, so after the insert it would
    // remove the new rows as well. It also runs when values is empty, which is how a list the user
    // has emptied disappears from the table.
    db::deleteWhere(connection, table, "song_id", songId);
    db::insertBatch(connection, values);
}

// Deleting the loops removes their endings and everything below by cascade,
// so the ending tables need no delete of their own. All ending rows go in
// one batch: endings, then their tempo changes, events and beat patterns.
void replaceLoops(Connection &connection, const Song &song) {
    std::vector<InsertValue> loops;
    std::vector<InsertValue> endings;
    std::vector<InsertValue> endingTempoChanges;
    std::vector<InsertValue> endingEvents;
    std::vector<InsertValue> endingPatterns;
    for (std::size_t i = 0; i < song.loops().size(); ++i) {
        const SongLoop &loop = song.loops()[i];
        loops.push_back(std::move(childCompanion(db::tables::songLoops, "songId", song.id(), i, loop.id())
                                      .set("startBar", loop.startBar())
                                      .set("endBar", loop.endBar())
                                      .set("repeatCount", loop.repeatCount())));
        // j starts again at 0 in each loop: two loops with two endings each give the positions 0,
        // 1, 0, 1. Reading therefore sorts by the loop's position before the ending's.
        for (std::size_t j = 0; j < loop.alternativeEndings().size(); ++j) {
            const SongLoopAlternativeEnding &ending = loop.alternativeEndings()[j];
            endings.push_back(std::move(
                childCompanion(db::tables::songLoopAlternativeEndings, "loopId", loop.id(), j, ending.id())
                    .set("repeatPass", ending.repeatPass())
                    .set("lengthBars", ending.lengthBars())));
            appendTempoChanges(endingTempoChanges, endingChildren, ending.id(), ending.tempoChanges());
            appendEvents(endingEvents, endingChildren, ending.id(), ending.songEvents());
            appendBeatPatterns(endingPatterns, endingChildren, ending.id(), ending.beatPatterns());
        }
    }
    // This both clears the old endings and stores the loops that the new endings refer to, so it
    // must run before the batch below.
    replaceSongChildren(connection, db::tables::songLoops, song.id(), loops);
    // Appended behind the endings, so that each ending is inserted before the rows that name it.
    for (auto *group : {&endingTempoChanges, &endingEvents, &endingPatterns}) {
        std::move(group->begin(), group->end(), std::back_inserter(endings));
    }
    db::insertBatch(connection, endings);
}

}  // namespace

void SongDao::saveSong(Connection &connection, const Song &song) {
    connection.transaction([&] {
        // An upsert, not a delete and a new insert: deleting the songs row would take the stored
        // beat map with it by cascade, and a save must leave that map alone.
        db::upsertRow(connection, songCompanion(song));
        std::vector<InsertValue> values;
        appendTempoChanges(values, songChildren, song.id(), song.tempoChanges());
        replaceSongChildren(connection, db::tables::songTempoChanges, song.id(), values);
        replaceLoops(connection, song);
        // The vector is reused from list to list. Without this, the tempo change rows would be
        // inserted a second time along with the events.
        values.clear();
        appendEvents(values, songChildren, song.id(), song.songEvents());
        replaceSongChildren(connection, db::tables::songEvents, song.id(), values);
        values.clear();
        appendBeatPatterns(values, songChildren, song.id(), song.beatPatterns());
        replaceSongChildren(connection, db::tables::songBarBeatPatterns, song.id(), values);
    });
}

void SongDao::updateSong(Connection &connection, const Song &song) {
    connection.transaction([&] {
        // saveSong upserts, so without this check it would create a song that is not stored.
        if (!connection.queryOne(R"(SELECT 1 FROM "songs" WHERE "id" = ?)", {song.id()}))
            throw StateError("Song not found: " + song.id());
        // The transaction saveSong opens joins this one, so the check and the write belong to the
        // same commit.
        saveSong(connection, song);
    });
}

std::int64_t SongDao::deleteSong(Connection &connection, std::string_view id) {
    return db::deleteWhere(connection, db::tables::songs, "id", id);
}

QCoro::Task<std::optional<Song>> SongDao::getSongById(std::string id) const {
    // The id is moved into the lambda because the job runs later, on the database worker. The
    // Connection argument selects the static overload.
    return _database.run(
        [id = std::move(id)](Connection &connection) { return getSongById(connection, id); });
}

QCoro::Task<std::vector<Song>> SongDao::getAllSongs() const {
    return _database.run([](Connection &connection) { return getAllSongs(connection); });
}

zt::sqlite::Watch<std::vector<Song>> SongDao::watchAllSongs() const {
    // Naming "songs" alone covers changes to child lists too, since saveSong writes the songs row
    // in the same transaction. A commit that touches only child tables or the beat map does not
    // run this again.
    return _database.watch({"songs"}, [](Connection &connection) { return getAllSongs(connection); });
}

zt::sqlite::Watch<std::vector<SongSummary>> SongDao::watchSongSummaries() const {
    return _database.watch({"songs"}, [](Connection &connection) { return getSongSummaries(connection); });
}

zt::sqlite::Watch<std::optional<Song>> SongDao::watchSongById(std::string id) const {
    // The lambda keeps its own id because the query runs again after each write to "songs",
    // including writes to other songs.
    return _database.watch(
        {"songs"}, [id = std::move(id)](Connection &connection) { return getSongById(connection, id); });
}

QCoro::Task<void> SongDao::saveSong(Song song) const {
    // The job owns the whole song, so nothing the caller does after the call reaches what is being
    // saved.
    return _database.run([song = std::move(song)](Connection &connection) { saveSong(connection, song); });
}

QCoro::Task<void> SongDao::updateSong(Song song) const {
    return _database.run([song = std::move(song)](Connection &connection) { updateSong(connection, song); });
}

QCoro::Task<std::int64_t> SongDao::deleteSong(std::string id) const {
    return _database.run([id = std::move(id)](Connection &connection) { return deleteSong(connection, id); });
}

QCoro::Task<void> SongDao::regenerateBeatmap(std::string songId) const {
    return _database.run(
        [songId = std::move(songId)](Connection &connection) { regenerateBeatmap(connection, songId); });
}

QCoro::Task<SongBeatmap> SongDao::getSongBeatmap(std::string songId) const {
    return _database.run(
        [songId = std::move(songId)](Connection &connection) { return getSongBeatmap(connection, songId); });
}

}  // namespace zentrik
