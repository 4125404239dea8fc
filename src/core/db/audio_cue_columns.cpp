/*
 * Translates an optional AudioCue to and from six flat columns, the type column alone deciding
 * whether there is a cue. Reading goes by SQL column names and writing by the row field names that
 * InsertValue::set looks up, so a renamed column has to be followed in both functions.
 */
#include "core/db/audio_cue_columns.h"

#include <string>

namespace zentrik::db {

std::optional<AudioCue> readAudioCue(const TableRow &row) {
    const auto type = row.optionalText("audio_cue_type");
    if (!type) return std::nullopt;
    return AudioCue({.type = enumByName<AudioCueType>(*type),
                     .voiceText = row.optionalText("audio_cue_voice_text"),
                     .voiceIdentifier = row.optionalText("audio_cue_voice_identifier"),
                     .customFilePath = row.optionalText("audio_cue_custom_file_path"),
                     .customFileDisplayName = row.optionalText("audio_cue_custom_file_display_name"),
                     .volumePercent = row.optionalInteger("audio_cue_volume_percent").value_or(100)});
}

void setAudioCue(InsertValue &value, const std::optional<AudioCue> &cue) {
    if (!cue) {
        // These slots are made present without a value, not left absent: a present one is written
        // as NULL and compared by InsertValue::matches, which skips absent slots.
        for (const char *field :
             {"audioCueType", "audioCueVoiceText", "audioCueVoiceIdentifier", "audioCueCustomFilePath",
              "audioCueCustomFileDisplayName", "audioCueVolumePercent"})
            value.set(field, InsertValue::Field());
        return;
    }
    value.set("audioCueType", std::string(enumName(cue->type())))
        .set("audioCueVoiceText", cue->voiceText())
        .set("audioCueVoiceIdentifier", cue->voiceIdentifier())
        .set("audioCueCustomFilePath", cue->customFilePath())
        .set("audioCueCustomFileDisplayName", cue->customFileDisplayName())
        .set("audioCueVolumePercent", cue->volumePercent());
}

}  // namespace zentrik::db
