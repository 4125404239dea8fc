#pragma once

#include <QString>

#include <string>

namespace zentrik {

// The file name the save dialog suggests for a backup.
inline constexpr const char *backupFileSuggestedName = "Zentrik-Backup.json";

// Writes the document as UTF-8 to a temporary file in the target's folder and
// renames it over the target: a failed write leaves an existing backup whole
// and no partial file behind. std::runtime_error with the reason.
void writeBackupFile(const QString &path, const std::string &text);

// The file's bytes, which restoreJson reads as UTF-8. std::runtime_error with
// the reason when it cannot be read.
std::string readBackupFile(const QString &path);

}  // namespace zentrik
