/*
 * Loads and saves setlists as whole trees: a setlist, its items and the transition steps of each
 * item, spread over three tables. Loading goes from the top down, with a query for the children at
 * each level. Saving writes the setlist row and then replaces all its items and steps within one
 * transaction, turning list positions into sort numbers. The static functions work on a given
 * connection, and the member functions run them as database jobs or watches.
 */
#include "core/db/setlist_dao.h"

#include "core/db/audio_cue_columns.h"
#include "core/db/schema.h"
#include "core/db/table_row.h"
#include "core/db/table_statements.h"

namespace zentrik {
namespace {

using db::InsertValue;
using db::TableDefinition;
using db::TableRow;
using zt::sqlite::Connection;

SetlistTransitionStep mapTransitionStep(const TableRow &row) {
    return SetlistTransitionStep({.id = row.text("id"),
                                  .type = enumByName<SetlistTransitionStepType>(row.text("type")),
                                  .value = row.integer("value"),
                                  .audioCue = db::readAudioCue(row)});
}

// Runs one query for the steps of this item, so loading a setlist with three items takes four
// child queries: one for the items and three for their steps.
SetlistItem mapSetlistItem(Connection &connection, const TableRow &row) {
    const std::string &id = row.text("id");
    std::vector<SetlistTransitionStep> steps;
    for (const TableRow &step :
         db::selectChildRows(connection, db::tables::setlistTransitionSteps, "setlist_item_id", id))
        steps.push_back(mapTransitionStep(step));
    return SetlistItem({.id = id,
                        .songId = row.text("song_id"),
                        .songTitle = row.text("song_title"),
                        .playbackEnabled = row.boolean("playback_enabled"),
                        .playAttachedAudio = row.boolean("play_attached_audio"),
                        .transitionSteps = std::move(steps)});
}

// The row must hold all columns of the setlists table; both callers get it through selectSetlists.
Setlist loadSetlistFromRow(Connection &connection, const TableRow &row) {
    const std::string &id = row.text("id");
    std::vector<SetlistItem> items;
    for (const TableRow &item : db::selectChildRows(connection, db::tables::setlistItems, "setlist_id", id))
        items.push_back(mapSetlistItem(connection, item));
    return Setlist({.id = id,
                    .title = row.text("title"),
                    .createdAt = row.dateTime("created_at"),
                    .items = std::move(items)});
}

// Ends without a trailing space, so the WHERE or ORDER BY text that callers append has to begin
// with one.
std::string selectSetlists() {
    return "SELECT " + db::columnList(db::tables::setlists) + R"( FROM "setlists")";
}

InsertValue setlistCompanion(const Setlist &setlist) {
    InsertValue value(db::tables::setlists);
    value.set("id", setlist.id()).set("title", setlist.title()).set("createdAt", setlist.createdAt());
    return value;
}

// The index in the setlist becomes the sort order, starting at 0. The item object does not carry
// its position, so the caller must pass the right one.
InsertValue setlistItemCompanion(const std::string &setlistId, std::size_t position,
                                 const SetlistItem &item) {
    InsertValue value(db::tables::setlistItems);
    value.set("id", item.id())
        .set("setlistId", setlistId)
        .set("sortOrder", static_cast<std::int64_t>(position))
        .set("songId", item.songId())
        .set("songTitle", item.songTitle())
        .set("playbackEnabled", item.playbackEnabled())
        .set("playAttachedAudio", item.playAttachedAudio());
    return value;
}

// Positions count within one item and start again at 0 for the next. The cue fills the remaining
// columns through a shared helper, so the key names it uses must exist in this table.
InsertValue setlistTransitionStepCompanion(const std::string &itemId, std::size_t position,
                                           const SetlistTransitionStep &step) {
    InsertValue value(db::tables::setlistTransitionSteps);
    value.set("id", step.id())
        .set("setlistItemId", itemId)
        .set("sortOrder", static_cast<std::int64_t>(position))
        .set("type", std::string(enumName(step.type())))
        .set("value", step.value());
    db::setAudioCue(value, step.audioCue());
    return value;
}

// Deleting the items removes their steps by cascade.
void replaceItems(Connection &connection, const Setlist &setlist) {
    // Everything old goes first, because items that stay in the setlist are inserted again under
    // the same ids. Items dropped from the setlist disappear simply by not coming back. The
    // cascade needs foreign keys switched on for the connection.
    db::deleteWhere(connection, db::tables::setlistItems, "setlist_id", setlist.id());
    // Steps are collected separately so that they can be written after all items. Two items with
    // three steps and one step give a batch of two rows and then a batch of four, with sort orders
    // 0, 1, 2 and 0.
    std::vector<InsertValue> items;
    std::vector<InsertValue> steps;
    for (std::size_t i = 0; i < setlist.items().size(); ++i) {
        const SetlistItem &item = setlist.items()[i];
        items.push_back(setlistItemCompanion(setlist.id(), i, item));
        for (std::size_t j = 0; j < item.transitionSteps().size(); ++j)
            steps.push_back(setlistTransitionStepCompanion(item.id(), j, item.transitionSteps()[j]));
    }
    // Items must be in place before the steps, whose setlist_item_id refers to them.
    db::insertBatch(connection, items);
    db::insertBatch(connection, steps);
}

}  // namespace

std::optional<Setlist> SetlistDao::getSetlistById(Connection &connection, std::string_view id) {
    const auto row = connection.queryOne(selectSetlists() + R"( WHERE "id" = ?)", {id});
    if (!row) return std::nullopt;
    return loadSetlistFromRow(connection, TableRow::read(db::tables::setlists, *row));
}

// Newest first; the id settles the order of setlists created at the same time.
std::vector<Setlist> SetlistDao::getAllSetlists(Connection &connection) {
    std::vector<Setlist> setlists;
    for (const auto &row : connection.query(selectSetlists() + R"( ORDER BY "created_at" DESC, "id" ASC)"))
        setlists.push_back(loadSetlistFromRow(connection, TableRow::read(db::tables::setlists, row)));
    return setlists;
}

std::vector<std::string> SetlistDao::setlistIds(Connection &connection) {
    return db::selectIds(connection, db::tables::setlists);
}

// The upsert comes first because the items refer to the setlist row. The transaction ties both
// parts together: if inserting an item fails, the earlier items are still there.
void SetlistDao::saveSetlist(Connection &connection, const Setlist &setlist) {
    connection.transaction([&] {
        db::upsertRow(connection, setlistCompanion(setlist));
        replaceItems(connection, setlist);
    });
}

// Only the setlist row is named here; its items and their steps go by cascade.
std::int64_t SetlistDao::deleteSetlist(Connection &connection, std::string_view id) {
    return db::deleteWhere(connection, db::tables::setlists, "id", id);
}

QCoro::Task<std::optional<Setlist>> SetlistDao::getSetlistById(std::string id) const {
    return _database.run(
        [id = std::move(id)](Connection &connection) { return getSetlistById(connection, id); });
}

QCoro::Task<std::vector<Setlist>> SetlistDao::getAllSetlists() const {
    return _database.run([](Connection &connection) { return getAllSetlists(connection); });
}

// Watching the parent table is enough for changes to items, since saveSetlist writes the setlists
// row in the same transaction. Code that wrote only setlist_items or setlist_transition_steps
// would not set off this watch.
zt::sqlite::Watch<std::vector<Setlist>> SetlistDao::watchAllSetlists() const {
    return _database.watch({"setlists"}, [](Connection &connection) { return getAllSetlists(connection); });
}

// The id is stored in the query function because it runs again after later commits. Once the
// setlist is deleted, the watch delivers an empty optional.
zt::sqlite::Watch<std::optional<Setlist>> SetlistDao::watchSetlistById(std::string id) const {
    return _database.watch({"setlists"}, [id = std::move(id)](Connection &connection) {
        return getSetlistById(connection, id);
    });
}

// The job owns the moved setlist, so the caller may let go of its own copy before the save runs.
QCoro::Task<void> SetlistDao::saveSetlist(Setlist setlist) const {
    return _database.run(
        [setlist = std::move(setlist)](Connection &connection) { saveSetlist(connection, setlist); });
}

QCoro::Task<std::int64_t> SetlistDao::deleteSetlist(std::string id) const {
    return _database.run(
        [id = std::move(id)](Connection &connection) { return deleteSetlist(connection, id); });
}

}  // namespace zentrik
