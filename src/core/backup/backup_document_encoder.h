#pragma once

#include "core/backup/backup_document.h"
#include "core/domain/date_time.h"

#include <string>

namespace zentrik {

// The backup document's text: "schemaVersion" 1, "exportedAt", "songs",
// "setlists", "presets"; every key of every object always written, in a fixed
// order, absent values as null; two spaces of indentation per level, texts
// unescaped but for what JSON requires, no line break at the end. Refers to
// audio files by path only; holds no beat maps and no alternative endings of
// loops.
std::string encodeBackupDocument(const BackupDocument &document, DateTime exportedAt);

}  // namespace zentrik
