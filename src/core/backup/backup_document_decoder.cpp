/*
 * Turns a backup's text into a BackupDocument by walking the parsed JSON from the top down.
 * decodeBackupDocument parses the text, insists on an object at the root and on the schema
 * version, and only then decodes the songs, setlists and presets. A record's decoder reads its
 * plain members itself and passes nested lists to decodeList with the decoder for their elements.
 * The readers hand out pointers into the parsed JSON, so the root must stay alive until the last
 * record is built. A fault leaves as an exception, so the caller gets a complete document or none.
 */
#include "core/backup/backup_document_decoder.h"

#include "core/backup/backup_json_reader.h"

#include "core/domain/enum_names.h"
#include "core/domain/whole_milliseconds.h"
#include "core/errors.h"
#include "json/parse.h"

#include <chrono>

namespace zentrik {
namespace {

using namespace backup;

// readObjectList checks the shape of the whole list before the first element is decoded. For
// "songs": [{}, 5] the error is therefore "songs must contain JSON objects.", not the missing id
// of the first song. An empty array gives an empty vector, while a missing or null list is an
// error.
template <typename T, typename Decode>
std::vector<T> decodeList(const Json &object, const char *key, Decode decode) {
    std::vector<T> records;
    for (const Json *element : readObjectList(object, key)) records.push_back(decode(*element));
    return records;
}

// Fails in two ways: a missing or non-text member is a FormatError that names the key, while a
// text that matches no enumerator fails in enumByName, which is not told the key.
template <typename E>
E decodeName(const Json &object, const char *key) {
    return enumByName<E>(readString(object, key));
}

// As in decodeList, the kind of every element is checked before the first name is looked up: an
// unknown name followed by a number is reported as "must contain strings.". The order of the
// levels is kept.
std::vector<AccentLevel> decodeAccentLevels(const Json &object, const char *key) {
    std::vector<AccentLevel> levels;
    for (const std::string &name : readStringList(object, key))
        levels.push_back(enumByName<AccentLevel>(name));
    return levels;
}

// The members are read into locals first, so the order of the reads does not depend on the order
// of AudioCue's fields. The four texts may be null or missing and then stay empty optionals;
// "type" and "volumePercent" are required.
AudioCue decodeAudioCue(const Json &object) {
    const auto type = decodeName<AudioCueType>(object, "type");
    auto voiceText = readOptionalString(object, "voiceText");
    auto voiceIdentifier = readOptionalString(object, "voiceIdentifier");
    auto customFilePath = readOptionalString(object, "customFilePath");
    auto customFileDisplayName = readOptionalString(object, "customFileDisplayName");
    const std::int64_t volumePercent = readInt(object, "volumePercent");
    return AudioCue({.type = type,
                     .voiceText = std::move(voiceText),
                     .voiceIdentifier = std::move(voiceIdentifier),
                     .customFilePath = std::move(customFilePath),
                     .customFileDisplayName = std::move(customFileDisplayName),
                     .volumePercent = volumePercent});
}

// Takes the pointer readOptionalObject returns, where nullptr means a null or missing cue. Callers
// can thus check the cue's kind early and decode its content later.
std::optional<AudioCue> decodeOptionalAudioCue(const Json *object) {
    return object ? std::optional<AudioCue>(decodeAudioCue(*object)) : std::nullopt;
}

// All five members are required. If both "bpm" and "beatUnit" are missing, the error is "bpm must
// be an integer.", because the read of "bpm" comes first.
SongTempoChange decodeTempoChange(const Json &object) {
    std::string id = readString(object, "id");
    const std::int64_t barIndex = readInt(object, "barIndex");
    const std::int64_t bpm = readInt(object, "bpm");
    const std::int64_t beatsPerBar = readInt(object, "beatsPerBar");
    const std::int64_t beatUnit = readInt(object, "beatUnit");
    return SongTempoChange({.id = std::move(id),
                            .barIndex = barIndex,
                            .bpm = bpm,
                            .beatsPerBar = beatsPerBar,
                            .beatUnit = beatUnit});
}

// encodeLoop writes no alternative endings, so the field is set to an empty list here instead of
// being read.
SongLoop decodeLoop(const Json &object) {
    std::string id = readString(object, "id");
    const std::int64_t startBar = readInt(object, "startBar");
    const std::int64_t endBar = readInt(object, "endBar");
    const std::int64_t repeatCount = readInt(object, "repeatCount");
    return SongLoop({.id = std::move(id),
                     .startBar = startBar,
                     .endBar = endBar,
                     .repeatCount = repeatCount,
                     .alternativeEndings = {}});
}

// The cue is handled in two steps. Its kind is checked before anything else, so "audioCue": 5 is
// reported even when "id" is missing too. Its content is decoded only after "label", so with
// "audioCue": {} and no "id" the error is about "id".
SongEvent decodeSongEvent(const Json &object) {
    const Json *cue = readOptionalObject(object, "audioCue");
    std::string id = readString(object, "id");
    const std::int64_t barIndex = readInt(object, "barIndex");
    std::string label = readString(object, "label");
    std::optional<AudioCue> audioCue = decodeOptionalAudioCue(cue);
    const std::int64_t barsBefore = readInt(object, "audioCueBarsBefore");
    return SongEvent({.id = std::move(id),
                      .barIndex = barIndex,
                      .label = std::move(label),
                      .audioCue = std::move(audioCue),
                      .audioCueBarsBefore = barsBefore});
}

SongBarBeatPattern decodeBeatPattern(const Json &object) {
    std::string id = readString(object, "id");
    const std::int64_t barIndex = readInt(object, "barIndex");
    std::vector<AccentLevel> accents = decodeAccentLevels(object, "accents");
    const auto subdivision = decodeName<Subdivision>(object, "subdivision");
    // Null and a missing key both give an empty optional, which is how encodeBeatPattern writes a
    // pattern without a pass.
    const auto repeatPass = readOptionalInt(object, "repeatPass");
    return SongBarBeatPattern({.id = std::move(id),
                               .barIndex = barIndex,
                               .accents = std::move(accents),
                               .subdivision = subdivision,
                               .repeatPass = repeatPass});
}

LinkedAudioFile decodeLinkedAudio(const Json &object) {
    std::string filePath = readString(object, "filePath");
    std::string displayName = readString(object, "displayName");
    const std::int64_t offsetMillis = readInt(object, "offsetMillis");
    const std::int64_t volumePercent = readInt(object, "volumePercent");
    const bool playInLiveMode = readBool(object, "playInLiveMode");
    return LinkedAudioFile({.filePath = std::move(filePath),
                            .displayName = std::move(displayName),
                            .offsetMillis = offsetMillis,
                            .volumePercent = volumePercent,
                            .playInLiveMode = playInLiveMode});
}

Song decodeSong(const Json &object) {
    // Only the kind of "linkedAudio" is checked here, ahead of "id"; its members are read after
    // all the others.
    const Json *linkedAudio = readOptionalObject(object, "linkedAudio");
    // Initializers in braces are evaluated from left to right, so here the order of the fields is
    // also the order of the reads. Moving a field changes which fault is reported first.
    Song::Fields fields{
        .id = readString(object, "id"),
        .title = readString(object, "title"),
        .createdAt = readDateTime(object, "createdAt"),
        .startBpm = readInt(object, "startBpm"),
        .beatsPerBar = readInt(object, "beatsPerBar"),
        .beatUnit = readInt(object, "beatUnit"),
        .countInBars = readInt(object, "countInBars"),
        .endBar = readInt(object, "endBar"),
        .tempoChanges = decodeList<SongTempoChange>(object, "tempoChanges", decodeTempoChange),
        .loops = decodeList<SongLoop>(object, "loops", decodeLoop),
        .songEvents = decodeList<SongEvent>(object, "songEvents", decodeSongEvent),
        .beatPatterns = decodeList<SongBarBeatPattern>(object, "beatPatterns", decodeBeatPattern)};
    // Left unset when the song has no linked audio. Decoding it last means that a fault in any of
    // the lists is reported before one inside the linked file.
    if (linkedAudio) fields.linkedAudio = decodeLinkedAudio(*linkedAudio);
    return Song(std::move(fields));
}

// Follows decodeSongEvent: the cue's kind is checked first and its content is decoded last, after
// "value".
SetlistTransitionStep decodeTransitionStep(const Json &object) {
    const Json *cue = readOptionalObject(object, "audioCue");
    std::string id = readString(object, "id");
    const auto type = decodeName<SetlistTransitionStepType>(object, "type");
    const std::int64_t value = readInt(object, "value");
    return SetlistTransitionStep(
        {.id = std::move(id), .type = type, .value = value, .audioCue = decodeOptionalAudioCue(cue)});
}

// "songId" is taken as plain text; nothing here looks it up among the document's songs.
SetlistItem decodeSetlistItem(const Json &object) {
    return SetlistItem({.id = readString(object, "id"),
                        .songId = readString(object, "songId"),
                        .songTitle = readString(object, "songTitle"),
                        .playbackEnabled = readBool(object, "playbackEnabled"),
                        .playAttachedAudio = readBool(object, "playAttachedAudio"),
                        .transitionSteps = decodeList<SetlistTransitionStep>(object, "transitionSteps",
                                                                             decodeTransitionStep)});
}

Setlist decodeSetlist(const Json &object) {
    return Setlist({.id = readString(object, "id"),
                    .title = readString(object, "title"),
                    .createdAt = readDateTime(object, "createdAt"),
                    .items = decodeList<SetlistItem>(object, "items", decodeSetlistItem)});
}

// "maxDurationMillis" is read and converted before the interval, although it is the last field of
// the settings. Null or missing leaves the duration unset, which differs from a stored 0: that is
// passed on to the conversion. The key goes along to millisecondsToDuration as the name of the
// value.
IntervalSettings decodeIntervalSettings(const Json &object) {
    const auto maxDurationMillis = readOptionalInt(object, "maxDurationMillis");
    const auto maxDuration =
        maxDurationMillis ? std::optional(millisecondsToDuration(*maxDurationMillis, "maxDurationMillis"))
                          : std::nullopt;
    const auto interval = millisecondsToDuration(readInt(object, "intervalMillis"), "intervalMillis");
    const bool stepEnabled = readBool(object, "bpmStepEnabled");
    const std::int64_t step = readInt(object, "bpmStep");
    return IntervalSettings(
        {.interval = interval, .bpmStepEnabled = stepEnabled, .bpmStep = step, .maxDuration = maxDuration});
}

// Presets from before the click sound set and master volume were kept play
// the tock set at full volume.
MetronomePreset decodePreset(const Json &object) {
    // A wrong kind of "intervalSettings" is reported before any other fault of the preset, but the
    // settings are decoded last, inside the initializer below.
    const Json *interval = readOptionalObject(object, "intervalSettings");
    std::string id = readString(object, "id");
    std::string name = readString(object, "name");
    const std::int64_t bpm = readInt(object, "bpm");
    const std::int64_t beatsPerBar = readInt(object, "beatsPerBar");
    const std::int64_t beatUnit = readInt(object, "beatUnit");
    const auto subdivision = decodeName<Subdivision>(object, "subdivision");
    // The fallback covers only null and a missing key. A name that is present but unknown still
    // fails in enumByName.
    const auto clickSoundSetName = readOptionalString(object, "clickSoundSet");
    const auto clickSoundSet =
        clickSoundSetName ? enumByName<ClickSoundSet>(*clickSoundSetName) : ClickSoundSet::tock;
    // A stored 0 stays 0, since value_or replaces only an absent value; a text such as "80" is an
    // error, not 100.
    const std::int64_t masterVolume = readOptionalInt(object, "masterVolumePercent").value_or(100);
    std::vector<AccentLevel> accentPattern = decodeAccentLevels(object, "accentPattern");
    return MetronomePreset(
        {.id = std::move(id),
         .name = std::move(name),
         .bpm = bpm,
         .beatsPerBar = beatsPerBar,
         .beatUnit = beatUnit,
         .subdivision = subdivision,
         .accentPattern = std::move(accentPattern),
         .clickSoundSet = clickSoundSet,
         .masterVolumePercent = masterVolume,
         .intervalSettings =
             interval ? std::optional<IntervalSettings>(decodeIntervalSettings(*interval)) : std::nullopt});
}

// Replaces the parser's exception with one whose message suits the user. Nesting that is too deep
// is told apart from broken syntax, because such a text may be well-formed JSON.
Json parseDocument(std::string_view text) {
    const std::string notABackup = "This file is not a Zentrik backup: ";
    try {
        return zt::json::parseBounded(text);
    } catch (const zt::json::ParseError &error) {
        if (error.tooDeep())
            throw NotABackupError(notABackup + "its JSON nests deeper than " +
                                  std::to_string(zt::json::defaultMaxDepth) + " levels.");
        // Stays empty when the parser gives no position, so that the sentence then simply ends "it
        // is not valid JSON.".
        std::string where;
        if (const auto &position = error.position())
            where = " (line " + std::to_string(position->line) + ", column " +
                    std::to_string(position->column) + ")";
        throw NotABackupError(notABackup + "it is not valid JSON" + where + ".");
    }
}

// A text such as [] is valid JSON and passes parseDocument, so it fails here with a FormatError
// and not a NotABackupError. The member reads that follow rely on the root being an object.
Json decodeRoot(std::string_view text) {
    Json root = parseDocument(text);
    if (!root.is_object()) throw FormatError("Backup root must be a JSON object.");
    return root;
}

// Must run before the lists are read, so that a document of another version is refused for its
// version and not for some member that differs. Version 2 gives "Unsupported backup schema
// version: 2."; a missing version fails in readInt.
void validateSchemaVersion(const Json &root) {
    const std::int64_t version = readInt(root, "schemaVersion");
    if (version != 1)
        throw FormatError("Unsupported backup schema version: " + std::to_string(version) + ".");
}

}  // namespace

BackupDocument decodeBackupDocument(std::string_view text) {
    const Json root = decodeRoot(text);
    validateSchemaVersion(root);
    BackupDocument document;
    // All three lists are required, even when empty: a document without "presets" is refused after
    // its songs and setlists have been decoded.
    document.songs = decodeList<Song>(root, "songs", decodeSong);
    document.setlists = decodeList<Setlist>(root, "setlists", decodeSetlist);
    document.presets = decodeList<MetronomePreset>(root, "presets", decodePreset);
    return document;
}

}  // namespace zentrik
