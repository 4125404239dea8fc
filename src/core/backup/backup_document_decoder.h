#pragma once

#include "core/backup/backup_document.h"

#include <string_view>

namespace zentrik {

// Reads a backup document as encodeBackupDocument writes it. Keys are read in
// a fixed order per object, so that of several faults the first in that order
// is reported; keys it does not know ("exportedAt", "bookmarkBase64", a loop's
// "alternativeEndings", ...) are ignored, and loops come back without
// alternative endings. FormatError for malformed JSON, a root that is no
// object, a "schemaVersion" other than 1 or a value of the wrong kind;
// InvalidArgumentError "No enum value with that name" for an unknown name.
// Validates nothing.
BackupDocument decodeBackupDocument(std::string_view text);

}  // namespace zentrik
