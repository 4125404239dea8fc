/*
 * Describes each table of the database as data: its SQL name, its class names and its ordered
 * columns. Small helpers build single columns and the column groups that several tables share, and
 * the definitions are put together from them. Table creation walks the entity list in order, and
 * the index statements are derived from the same list by picking out the columns that name a
 * parent. A change to a shared group therefore reaches every table built from it, and files that
 * already exist need a matching migration step.
 */
#include "core/db/schema.h"

namespace zentrik::db {
namespace {

using K = ColumnKind;

constexpr ColumnDefinition id{.name = "id", .field = "id", .kind = K::text};
// The position of a row in its parent's list. Each table with a parent link has this column, and
// the index statements rely on that.
constexpr ColumnDefinition sortOrder{.name = "sort_order", .field = "sortOrder", .kind = K::integer};

// The name is the SQL column, used when reading rows; the field is the key under which
// InsertValue::set takes the value.
constexpr ColumnDefinition text(std::string_view name, std::string_view field) {
    return {.name = name, .field = field, .kind = K::text};
}
constexpr ColumnDefinition integer(std::string_view name, std::string_view field) {
    return {.name = name, .field = field, .kind = K::integer};
}
// Works on a copy, so wrapping a shared constant would leave the constant itself unchanged.
constexpr ColumnDefinition nullable(ColumnDefinition column) {
    column.nullable = true;
    return column;
}
// The parent is the SQL name of the table referred to. A non-empty parent is also what makes
// foreignKeyIndexStatements create an index for the column. The definition holds only views, so
// the arguments must be literals or other text that lives as long as the program.
constexpr ColumnDefinition parentLink(std::string_view name, std::string_view field,
                                      std::string_view parent) {
    return {.name = name, .field = field, .kind = K::text, .parent = parent};
}

// The optional cue of an event or a transition step.
std::vector<ColumnDefinition> audioCueColumns() {
    // All six are nullable because an event or a step may have no cue at all.
    return {nullable(text("audio_cue_type", "audioCueType")),
            nullable(text("audio_cue_voice_text", "audioCueVoiceText")),
            nullable(text("audio_cue_voice_identifier", "audioCueVoiceIdentifier")),
            nullable(text("audio_cue_custom_file_path", "audioCueCustomFilePath")),
            nullable(text("audio_cue_custom_file_display_name", "audioCueCustomFileDisplayName")),
            nullable(integer("audio_cue_volume_percent", "audioCueVolumePercent"))};
}

// Takes the head by value and appends to it, so the result keeps head columns first and tail
// columns after them. That order becomes the column order of the table.
std::vector<ColumnDefinition> concat(std::vector<ColumnDefinition> head,
                                     const std::vector<ColumnDefinition> &tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Shared by the tempo changes of songs and of alternative endings, which differ only in the parent
// column passed in.
std::vector<ColumnDefinition> tempoChangeColumns(ColumnDefinition parent) {
    return {id,
            parent,
            sortOrder,
            integer("bar_index", "barIndex"),
            integer("bpm", "bpm"),
            integer("beats_per_bar", "beatsPerBar"),
            integer("beat_unit", "beatUnit")};
}

// The bars-before column comes after the cue group and is not part of it, since transition steps
// use the group without it. It is also not nullable, so an event without a cue still needs a value
// there. That makes twelve columns: five, then six for the cue, then one.
std::vector<ColumnDefinition> eventColumns(ColumnDefinition parent) {
    return concat(concat({id, parent, sortOrder, integer("bar_index", "barIndex"), text("label", "label")},
                         audioCueColumns()),
                  {integer("audio_cue_bars_before", "audioCueBarsBefore")});
}

std::vector<ColumnDefinition> beatPatternColumns(ColumnDefinition parent) {
    return {id,
            parent,
            sortOrder,
            integer("bar_index", "barIndex"),
            text("accents_json", "accentsJson"),
            text("subdivision", "subdivision")};
}

// The parent names are plain text that must equal the name given in the songs and
// songLoopAlternativeEndings definitions below. Being constexpr, both constants are ready before
// any table definition is built at start-up.
constexpr ColumnDefinition songId = parentLink("song_id", "songId", "songs");
constexpr ColumnDefinition endingId =
    parentLink("alternative_ending_id", "alternativeEndingId", "song_loop_alternative_endings");

}  // namespace

namespace tables {

// The column lists are vectors filled at program start, so a static initialiser in another source
// file must not read these tables: it might run first. The two defaults are SQL text, which is why
// 'tock' carries its own quotes, and they equal those in the version 2 upgrade step. That step
// appends its columns at the end of the table, while a new file has them in seventh and eighth
// place, so statements should name columns and not count on their position.
const TableDefinition metronomePresets{
    .name = "metronome_presets",
    .rowClass = "MetronomePresetRow",
    .insertClass = "MetronomePresetsCompanion",
    .columns = {
        id,
        text("name", "name"),
        integer("bpm", "bpm"),
        integer("beats_per_bar", "beatsPerBar"),
        integer("beat_unit", "beatUnit"),
        text("subdivision", "subdivision"),
        {.name = "click_sound_set", .field = "clickSoundSet", .kind = K::text, .defaultSql = "'tock'"},
        {.name = "master_volume_percent",
         .field = "masterVolumePercent",
         .kind = K::integer,
         .defaultSql = "100"},
        text("accent_pattern_json", "accentPatternJson"),
        nullable(integer("interval_milliseconds", "intervalMilliseconds")),
        {.name = "interval_bpm_step_enabled",
         .field = "intervalBpmStepEnabled",
         .kind = K::boolean,
         .nullable = true},
        nullable(integer("interval_bpm_step", "intervalBpmStep")),
        nullable(integer("interval_max_duration_milliseconds", "intervalMaxDurationMilliseconds"))}};

// The five linked-audio columns are nullable because a song need not have an audio file. The other
// columns must be given for every row.
const TableDefinition songs{
    .name = "songs",
    .rowClass = "SongRow",
    .insertClass = "SongsCompanion",
    .columns = {id,
                text("title", "title"),
                {.name = "created_at", .field = "createdAt", .kind = K::dateTime},
                integer("start_bpm", "startBpm"),
                integer("beats_per_bar", "beatsPerBar"),
                integer("beat_unit", "beatUnit"),
                integer("count_in_bars", "countInBars"),
                integer("end_bar", "endBar"),
                nullable(text("linked_audio_file_path", "linkedAudioFilePath")),
                nullable(text("linked_audio_display_name", "linkedAudioDisplayName")),
                nullable(integer("linked_audio_offset_milliseconds", "linkedAudioOffsetMilliseconds")),
                nullable(integer("linked_audio_volume_percent", "linkedAudioVolumePercent")),
                {.name = "linked_audio_play_in_live_mode",
                 .field = "linkedAudioPlayInLiveMode",
                 .kind = K::boolean,
                 .nullable = true}}};

const TableDefinition songTempoChanges{.name = "song_tempo_changes",
                                       .rowClass = "SongTempoChangeRow",
                                       .insertClass = "SongTempoChangesCompanion",
                                       .columns = tempoChangeColumns(songId)};

const TableDefinition songLoops{
    .name = "song_loops",
    .rowClass = "SongLoopRow",
    .insertClass = "SongLoopsCompanion",
    .columns = {id, songId, sortOrder, integer("start_bar", "startBar"), integer("end_bar", "endBar"),
                integer("repeat_count", "repeatCount")}};

// Endings belong to a loop, not directly to the song. Deleting a song therefore reaches them in
// stages: the song's loops, then the endings of those loops, then the tempo changes, events and
// beat patterns of each ending.
const TableDefinition songLoopAlternativeEndings{
    .name = "song_loop_alternative_endings",
    .rowClass = "SongLoopAlternativeEndingRow",
    .insertClass = "SongLoopAlternativeEndingsCompanion",
    .columns = {id, parentLink("loop_id", "loopId", "song_loops"), sortOrder,
                integer("repeat_pass", "repeatPass"), integer("length_bars", "lengthBars")}};

const TableDefinition songAlternativeEndingTempoChanges{
    .name = "song_alternative_ending_tempo_changes",
    .rowClass = "SongAlternativeEndingTempoChangeRow",
    .insertClass = "SongAlternativeEndingTempoChangesCompanion",
    .columns = tempoChangeColumns(endingId)};

const TableDefinition songAlternativeEndingEvents{.name = "song_alternative_ending_events",
                                                  .rowClass = "SongAlternativeEndingEventRow",
                                                  .insertClass = "SongAlternativeEndingEventsCompanion",
                                                  .columns = eventColumns(endingId)};

const TableDefinition songAlternativeEndingBeatPatterns{
    .name = "song_alternative_ending_beat_patterns",
    .rowClass = "SongAlternativeEndingBeatPatternRow",
    .insertClass = "SongAlternativeEndingBeatPatternsCompanion",
    .columns = beatPatternColumns(endingId)};

const TableDefinition songEvents{.name = "song_events",
                                 .rowClass = "SongEventRow",
                                 .insertClass = "SongEventsCompanion",
                                 .columns = eventColumns(songId)};

// The repeat pass is added behind the shared columns and may be NULL here, unlike in the loop
// endings and the beat-map entries, where it is required.
const TableDefinition songBarBeatPatterns{
    .name = "song_bar_beat_patterns",
    .rowClass = "SongBarBeatPatternRow",
    .insertClass = "SongBarBeatPatternsCompanion",
    .columns = concat(beatPatternColumns(songId), {nullable(integer("repeat_pass", "repeatPass"))})};

// Only song_id is a parent link. The loop and ending ids are plain nullable text, so no foreign
// key checks them, deleting a loop does not remove these rows, and they get no index. The last
// three columns hold JSON text.
const TableDefinition songBeatmapEntries{
    .name = "song_beatmap_entries",
    .rowClass = "SongBeatmapEntryRow",
    .insertClass = "SongBeatmapEntriesCompanion",
    .columns = {
        id, songId, sortOrder, integer("playback_bar_index", "playbackBarIndex"),
        text("bar_label", "barLabel"), text("bar_kind", "barKind"), integer("repeat_pass", "repeatPass"),
        nullable(integer("notation_bar_index", "notationBarIndex")), nullable(text("loop_id", "loopId")),
        nullable(text("alternative_ending_id", "alternativeEndingId")),
        nullable(integer("alternative_ending_bar_index", "alternativeEndingBarIndex")), integer("bpm", "bpm"),
        integer("beats_per_bar", "beatsPerBar"), integer("beat_unit", "beatUnit"),
        text("subdivision", "subdivision"), text("accent_pattern_json", "accentPatternJson"),
        text("events_json", "eventsJson"), text("audio_cue_triggers_json", "audioCueTriggersJson")}};

const TableDefinition setlists{
    .name = "setlists",
    .rowClass = "SetlistRow",
    .insertClass = "SetlistsCompanion",
    .columns = {
        id, text("title", "title"), {.name = "created_at", .field = "createdAt", .kind = K::dateTime}}};

// The song id is plain text without a parent link, so deleting a song leaves the item in its
// setlist, and the item still has a title because it stores its own.
const TableDefinition setlistItems{
    .name = "setlist_items",
    .rowClass = "SetlistItemRow",
    .insertClass = "SetlistItemsCompanion",
    .columns = {id,
                parentLink("setlist_id", "setlistId", "setlists"),
                sortOrder,
                text("song_id", "songId"),
                text("song_title", "songTitle"),
                {.name = "playback_enabled", .field = "playbackEnabled", .kind = K::boolean},
                {.name = "play_attached_audio", .field = "playAttachedAudio", .kind = K::boolean}}};

// Five columns of its own plus the six cue columns. The parent is the item, so removing a setlist
// removes its items and, through them, these steps.
const TableDefinition setlistTransitionSteps{
    .name = "setlist_transition_steps",
    .rowClass = "SetlistTransitionStepRow",
    .insertClass = "SetlistTransitionStepsCompanion",
    .columns = concat({id, parentLink("setlist_item_id", "setlistItemId", "setlist_items"), sortOrder,
                       text("type", "type"), integer("value", "value")},
                      audioCueColumns())};

}  // namespace tables

// A table left out of this list is neither created in a new file nor indexed. New entries go after
// the table they refer to, as song_loops stands before song_loop_alternative_endings and that
// before its three child tables.
std::vector<TableRef> schemaEntities() {
    using namespace tables;
    return {TableRef(metronomePresets),
            TableRef(songs),
            TableRef(songTempoChanges),
            TableRef(songLoops),
            TableRef(songLoopAlternativeEndings),
            TableRef(songAlternativeEndingTempoChanges),
            TableRef(songAlternativeEndingEvents),
            TableRef(songAlternativeEndingBeatPatterns),
            TableRef(songEvents),
            TableRef(songBarBeatPatterns),
            TableRef(songBeatmapEntries),
            TableRef(setlists),
            TableRef(setlistItems),
            TableRef(setlistTransitionSteps)};
}

// Derives the indexes from the definitions, so a new parent link gets one without further code.
// For song_loops, the song_id column gives an index named "song_loops_by_song_id" on ("song_id",
// "sort_order"). The three tables without a parent give none, and the other eleven have one link
// each, which makes eleven statements.
std::vector<std::string> foreignKeyIndexStatements() {
    std::vector<std::string> statements;
    for (const TableRef &table : schemaEntities()) {
        for (const ColumnDefinition &column : table.definition().columns) {
            if (column.parent.empty()) continue;
            // The name is built from table and column, so it stays unique while a table has
            // several links. Because of IF NOT EXISTS, changing the indexed columns under an
            // unchanged name would not alter a file that already has the index.
            const std::string name = std::string(table.definition().name) + "_by_" + std::string(column.name);
            statements.push_back("CREATE INDEX IF NOT EXISTS " + quoted(name) + " ON " +
                                 quoted(table.definition().name) + " (" + quoted(column.name) +
                                 ", \"sort_order\");");
        }
    }
    return statements;
}

}  // namespace zentrik::db
