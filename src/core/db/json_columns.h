#pragma once

// The JSON text of the database's JSON columns: accent lists, beat-map events
// and cue triggers. Written compactly with keys in a fixed order and every key
// present; read strictly: a malformed value is a FormatError with a fixed
// message, a name that no enumeration value has an InvalidArgumentError.

#include "core/domain/accent_level.h"
#include "core/domain/audio_cue.h"
#include "core/domain/song_beatmap.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::db {

// Parses JSON text (zt::json::parseBounded); FormatError carrying the
// parser's message when it is not JSON, holds a number too large for any type
// or nests too deep.
nlohmann::ordered_json parseJson(std::string_view text);

// The value as a 64-bit integer; none for anything else, a number with a
// fraction or an exponent included.
std::optional<std::int64_t> integerValue(const nlohmann::ordered_json &value);

// ["high","normal",...]
std::string encodeAccentLevels(const std::vector<AccentLevel> &levels);
std::vector<AccentLevel> decodeAccentLevels(std::string_view text);

// One object per event with the twelve keys "id", "kind", "label", "barLabel",
// "bpm", "beatsPerBar", "beatUnit", "loopStartBar", "loopEndBar",
// "loopIteration", "loopTotalIterations", "sourceBarIndex".
std::string encodeBeatmapEvents(const std::vector<SongBeatmapEvent> &events);
std::vector<SongBeatmapEvent> decodeBeatmapEvents(std::string_view text);

// One object per trigger: "sourceEventId", "sourceBarLabel", "label", "audioCue".
std::string encodeAudioCueTriggers(const std::vector<SongBeatmapAudioCueTrigger> &triggers);
std::vector<SongBeatmapAudioCueTrigger> decodeAudioCueTriggers(std::string_view text);

// "type", "voiceText", "voiceIdentifier", "customFilePath",
// "customFileDisplayName", "customFileBookmarkBase64" (always null), "volumePercent".
nlohmann::ordered_json encodeAudioCue(const AudioCue &cue);
AudioCue decodeAudioCue(const nlohmann::ordered_json &object);

}  // namespace zentrik::db
