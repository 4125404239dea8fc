/*
 * Builds the backup as one JSON tree and writes it out as text. encodeBackupDocument fills the
 * root and hands each list to arrayOf with the encoder for its records, which in turn call those
 * for nested records. ordered_json keeps keys in the order of insertion, so the order of the
 * assignments is the order in the text. The key names and value kinds have to match what the
 * decoder reads, so a change here needs its counterpart there.
 */
#include "core/backup/backup_document_encoder.h"

#include "core/backup/backup_date_time.h"
#include "core/db/json_columns.h"
#include "core/domain/enum_names.h"
#include "core/domain/whole_milliseconds.h"

#include <nlohmann/json.hpp>

namespace zentrik {
namespace {

using Json = nlohmann::ordered_json;

// Starts from an explicit array so that an empty vector is written as []. A default Json would be
// written as null, which the decoder refuses for a list.
template <typename T, typename Encode>
Json arrayOf(const std::vector<T> &items, Encode encode) {
    Json array = Json::array();
    for (const T &item : items) array.push_back(encode(item));
    return array;
}

// Keeps the key in the document with a null when there is no value; the decoder's optional reads
// take null like a missing key.
template <typename T, typename Encode>
Json nullable(const std::optional<T> &value, Encode encode) {
    return value ? encode(*value) : Json(nullptr);
}

// Levels are written by name, in order, for decodeAccentLevels to look up again.
Json encodeAccents(const std::vector<AccentLevel> &accents) {
    return arrayOf(accents, [](AccentLevel level) { return Json(enumName(level)); });
}

// Because the format is shared, a change to the database's cue objects changes the backup too, and
// decodeAudioCue has to keep up with it.
Json encodeAudioCue(const AudioCue &cue) {
    return db::encodeAudioCue(cue);  // the same seven keys as the database's cue objects
}

// The Json starts as null and becomes an object with the first key assigned; the other encoders
// build their objects the same way.
Json encodeTempoChange(const SongTempoChange &change) {
    Json object;
    object["id"] = change.id();
    object["barIndex"] = change.barIndex();
    object["bpm"] = change.bpm();
    object["beatsPerBar"] = change.beatsPerBar();
    object["beatUnit"] = change.beatUnit();
    return object;
}

// Alternative endings are left out.
Json encodeLoop(const SongLoop &loop) {
    Json object;
    object["id"] = loop.id();
    object["startBar"] = loop.startBar();
    object["endBar"] = loop.endBar();
    object["repeatCount"] = loop.repeatCount();
    return object;
}

// "audioCueBarsBefore" is written even when the cue is null, because the decoder requires it
// either way.
Json encodeSongEvent(const SongEvent &event) {
    Json object;
    object["id"] = event.id();
    object["barIndex"] = event.barIndex();
    object["label"] = event.label();
    object["audioCue"] = nullable(event.audioCue(), encodeAudioCue);
    object["audioCueBarsBefore"] = event.audioCueBarsBefore();
    return object;
}

Json encodeBeatPattern(const SongBarBeatPattern &pattern) {
    Json object;
    object["id"] = pattern.id();
    object["barIndex"] = pattern.barIndex();
    object["accents"] = encodeAccents(pattern.accents());
    object["subdivision"] = enumName(pattern.subdivision());
    // An absent pass becomes null, not 0, so that decodeBeatPattern can tell the two apart.
    object["repeatPass"] = nullable(pattern.repeatPass(), [](std::int64_t pass) { return Json(pass); });
    return object;
}

Json encodeLinkedAudio(const LinkedAudioFile &file) {
    Json object;
    object["filePath"] = file.filePath();
    object["displayName"] = file.displayName();
    // A constant null: no bookmark is taken from the file, and decodeLinkedAudio does not read the
    // key.
    object["bookmarkBase64"] = nullptr;
    object["offsetMillis"] = file.offsetMillis();
    object["playInLiveMode"] = file.playInLiveMode();
    object["volumePercent"] = file.volumePercent();
    return object;
}

Json encodeSong(const Song &song) {
    Json object;
    object["id"] = song.id();
    object["title"] = song.title();
    // Written in UTC with a "Z", so the moment reads back the same on a machine in another time
    // zone.
    object["createdAt"] = formatBackupDateTime(song.createdAt());
    object["startBpm"] = song.startBpm();
    object["beatsPerBar"] = song.beatsPerBar();
    object["beatUnit"] = song.beatUnit();
    object["countInBars"] = song.countInBars();
    object["endBar"] = song.endBar();
    object["tempoChanges"] = arrayOf(song.tempoChanges(), encodeTempoChange);
    object["loops"] = arrayOf(song.loops(), encodeLoop);
    object["songEvents"] = arrayOf(song.songEvents(), encodeSongEvent);
    object["beatPatterns"] = arrayOf(song.beatPatterns(), encodeBeatPattern);
    // A song without linked audio gets a null here, which the decoder turns back into an unset
    // field.
    object["linkedAudio"] = nullable(song.linkedAudio(), encodeLinkedAudio);
    return object;
}

Json encodeTransitionStep(const SetlistTransitionStep &step) {
    Json object;
    object["id"] = step.id();
    object["type"] = enumName(step.type());
    object["value"] = step.value();
    object["audioCue"] = nullable(step.audioCue(), encodeAudioCue);
    return object;
}

// Writes the item's song id and title but not the song itself, whose record stands in the root's
// "songs".
Json encodeSetlistItem(const SetlistItem &item) {
    Json object;
    object["id"] = item.id();
    object["songId"] = item.songId();
    object["songTitle"] = item.songTitle();
    object["playbackEnabled"] = item.playbackEnabled();
    object["playAttachedAudio"] = item.playAttachedAudio();
    object["transitionSteps"] = arrayOf(item.transitionSteps(), encodeTransitionStep);
    return object;
}

Json encodeSetlist(const Setlist &setlist) {
    Json object;
    object["id"] = setlist.id();
    object["title"] = setlist.title();
    object["createdAt"] = formatBackupDateTime(setlist.createdAt());
    object["items"] = arrayOf(setlist.items(), encodeSetlistItem);
    return object;
}

// Durations are stored as numbers of milliseconds, which the decoder converts back: an interval of
// 30 seconds is written as 30000. A missing maximum is null, not 0.
Json encodeIntervalSettings(const IntervalSettings &settings) {
    Json object;
    object["intervalMillis"] = wholeMilliseconds(settings.interval());
    object["bpmStepEnabled"] = settings.bpmStepEnabled();
    object["bpmStep"] = settings.bpmStep();
    object["maxDurationMillis"] = nullable(settings.maxDuration(), [](std::chrono::microseconds duration) {
        return Json(wholeMilliseconds(duration));
    });
    return object;
}

// The click sound set and master volume are written for every preset, so the decoder's defaults
// for them do not come into play for documents made here.
Json encodePreset(const MetronomePreset &preset) {
    Json object;
    object["id"] = preset.id();
    object["name"] = preset.name();
    object["bpm"] = preset.bpm();
    object["beatsPerBar"] = preset.beatsPerBar();
    object["beatUnit"] = preset.beatUnit();
    object["subdivision"] = enumName(preset.subdivision());
    object["clickSoundSet"] = enumName(preset.clickSoundSet());
    object["masterVolumePercent"] = preset.masterVolumePercent();
    object["accentPattern"] = encodeAccents(preset.accentPattern());
    object["intervalSettings"] = nullable(preset.intervalSettings(), encodeIntervalSettings);
    return object;
}

}  // namespace

std::string encodeBackupDocument(const BackupDocument &document, DateTime exportedAt) {
    Json root;
    // Has to equal the version validateSchemaVersion accepts, or the app could not restore its own
    // backups.
    root["schemaVersion"] = 1;
    // Informative only: the decoder does not read it.
    root["exportedAt"] = formatBackupDateTime(exportedAt);
    root["songs"] = arrayOf(document.songs, encodeSong);
    root["setlists"] = arrayOf(document.setlists, encodeSetlist);
    root["presets"] = arrayOf(document.presets, encodePreset);
    // Text that is not UTF-8 cannot come from our editors; it is replaced
    // rather than failing the whole backup.
    return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zentrik
