#pragma once

// The six optional cue columns that song events, ending events and setlist
// transition steps share.

#include "core/db/insert_value.h"
#include "core/db/table_row.h"
#include "core/domain/audio_cue.h"

#include <optional>

namespace zentrik::db {

// No cue when "audio_cue_type" is NULL, whatever the other five hold; the
// volume is 100 when its column is NULL.
std::optional<AudioCue> readAudioCue(const TableRow &row);

// Fills the six cue slots; all of them without value when there is no cue.
void setAudioCue(InsertValue &value, const std::optional<AudioCue> &cue);

}  // namespace zentrik::db
