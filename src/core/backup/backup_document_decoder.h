#pragma once

#include "core/backup/backup_document.h"

#include <stdexcept>
#include <string_view>

namespace zentrik {

// Text that is no JSON at all, so no backup either: its message is a sentence
// for the user ("This file is not a Zentrik backup: it is not valid JSON
// (line 1, column 1)."), never the parser's.
class NotABackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a backup document as encodeBackupDocument writes it. Keys are read in
// a fixed order per object, so that of several faults the first in that order
// is reported; keys it does not know ("exportedAt", "bookmarkBase64", a loop's
// "alternativeEndings", ...) are ignored, and loops come back without
// alternative endings. NotABackupError for text that is no JSON; FormatError
// for a root that is no object, a "schemaVersion" other than 1 or a value of
// the wrong kind;
// InvalidArgumentError "No enum value with that name" for an unknown name.
// Validates nothing.
BackupDocument decodeBackupDocument(std::string_view text);

}  // namespace zentrik
