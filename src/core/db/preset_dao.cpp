/*
 * Stores and loads metronome presets, one table row per preset. Reading turns a row into a domain
 * object by column name, and writing builds an insert value by field name; both sides take the
 * same table definition. The static functions do the work on a connection they are given, and the
 * member functions hand those same functions to the database as jobs or as a watch.
 */
#include "core/db/preset_dao.h"

#include "core/db/json_columns.h"
#include "core/db/schema.h"
#include "core/db/table_row.h"
#include "core/db/table_statements.h"
#include "core/domain/whole_milliseconds.h"

#include <chrono>

namespace zentrik {
namespace {

using db::InsertValue;
using db::TableRow;
using zt::sqlite::Connection;

// No interval settings when "interval_milliseconds" is NULL, whatever the
// other three hold; the step is off and 5 BPM where their columns are NULL.
std::optional<IntervalSettings> mapIntervalSettings(const TableRow &row) {
    // This column alone decides whether settings exist, so a writer must clear it to switch them
    // off.
    const auto interval = row.optionalInteger("interval_milliseconds");
    if (!interval) return std::nullopt;
    const auto maxDuration = row.optionalInteger("interval_max_duration_milliseconds");
    return IntervalSettings(
        {.interval = millisecondsToDuration(*interval, "interval_milliseconds"),
         .bpmStepEnabled = row.optionalBoolean("interval_bpm_step_enabled").value_or(false),
         .bpmStep = row.optionalInteger("interval_bpm_step").value_or(5),
         .maxDuration = maxDuration ? std::optional(millisecondsToDuration(
                                          *maxDuration, "interval_max_duration_milliseconds"))
                                    : std::nullopt});
}

// Accents are decoded strictly, so a malformed list throws, and one such row makes the whole of
// getAllPresets fail instead of being left out.
MetronomePreset mapPreset(const TableRow &row) {
    const auto subdivision = enumByName<Subdivision>(row.text("subdivision"));
    auto accentPattern = db::decodeAccentLevels(row.text("accent_pattern_json"));
    const auto clickSoundSet = enumByName<ClickSoundSet>(row.text("click_sound_set"));
    return MetronomePreset({.id = row.text("id"),
                            .name = row.text("name"),
                            .bpm = row.integer("bpm"),
                            .beatsPerBar = row.integer("beats_per_bar"),
                            .beatUnit = row.integer("beat_unit"),
                            .subdivision = subdivision,
                            .accentPattern = std::move(accentPattern),
                            .clickSoundSet = clickSoundSet,
                            .masterVolumePercent = row.integer("master_volume_percent"),
                            .intervalSettings = mapIntervalSettings(row)});
}

// The keys here are the field names of the table definition, such as "beatsPerBar", whereas
// mapPreset reads by column name, such as "beats_per_bar". Enumerations are stored by name, so
// renaming a value changes what existing files mean.
InsertValue presetCompanion(const MetronomePreset &preset) {
    InsertValue value(db::tables::metronomePresets);
    value.set("id", preset.id())
        .set("name", preset.name())
        .set("bpm", preset.bpm())
        .set("beatsPerBar", preset.beatsPerBar())
        .set("beatUnit", preset.beatUnit())
        .set("subdivision", std::string(enumName(preset.subdivision())))
        .set("clickSoundSet", std::string(enumName(preset.clickSoundSet())))
        .set("masterVolumePercent", preset.masterVolumePercent())
        .set("accentPatternJson", db::encodeAccentLevels(preset.accentPattern()));
    // Without settings all four interval columns are still set, each to an empty field, so the row
    // states their absence outright and mapIntervalSettings returns none for it.
    const auto &interval = preset.intervalSettings();
    if (!interval) {
        for (const char *field : {"intervalMilliseconds", "intervalBpmStepEnabled", "intervalBpmStep",
                                  "intervalMaxDurationMilliseconds"})
            value.set(field, InsertValue::Field());
        return value;
    }
    const auto maxDuration = interval->maxDuration();
    // Durations are stored as whole milliseconds: an interval of two seconds becomes 2000. A
    // missing maximum is an empty field of its own and does not affect the other three.
    value.set("intervalMilliseconds", wholeMilliseconds(interval->interval()))
        .set("intervalBpmStepEnabled", interval->bpmStepEnabled())
        .set("intervalBpmStep", interval->bpmStep())
        .set("intervalMaxDurationMilliseconds",
             maxDuration ? InsertValue::Field(wholeMilliseconds(*maxDuration)) : InsertValue::Field());
    return value;
}

}  // namespace

// The id breaks ties between presets of the same name, which keeps their order stable from one
// load to the next.
std::vector<MetronomePreset> PresetDao::getAllPresets(Connection &connection) {
    const auto &table = db::tables::metronomePresets;
    std::vector<MetronomePreset> presets;
    for (const auto &row : connection.query("SELECT " + db::columnList(table) +
                                            R"( FROM "metronome_presets" ORDER BY "name" ASC, "id" ASC)"))
        presets.push_back(mapPreset(TableRow::read(table, row)));
    return presets;
}

std::vector<std::string> PresetDao::presetIds(Connection &connection) {
    return db::selectIds(connection, db::tables::metronomePresets);
}

void PresetDao::savePreset(Connection &connection, const MetronomePreset &preset) {
    db::upsertRow(connection, presetCompanion(preset));
}

std::int64_t PresetDao::deletePreset(Connection &connection, std::string_view id) {
    return db::deleteWhere(connection, db::tables::metronomePresets, "id", id);
}

// The call inside the lambda passes a connection and so picks the static overload, not this
// function again.
QCoro::Task<std::vector<MetronomePreset>> PresetDao::getAllPresets() const {
    return _database.run([](Connection &connection) { return getAllPresets(connection); });
}

// The table name must match the one in the schema, since it decides which commits rerun the query.
zt::sqlite::Watch<std::vector<MetronomePreset>> PresetDao::watchAllPresets() const {
    return _database.watch({"metronome_presets"},
                           [](Connection &connection) { return getAllPresets(connection); });
}

// The preset is taken by value and moved into the job, which then owns it and does not depend on
// the caller's object while it waits to run.
QCoro::Task<void> PresetDao::savePreset(MetronomePreset preset) const {
    return _database.run(
        [preset = std::move(preset)](Connection &connection) { savePreset(connection, preset); });
}

// The job keeps the id as a string of its own, because the static overload takes only a view,
// which needs storage that lives until the delete has finished.
QCoro::Task<std::int64_t> PresetDao::deletePreset(std::string id) const {
    return _database.run(
        [id = std::move(id)](Connection &connection) { return deletePreset(connection, id); });
}

}  // namespace zentrik
