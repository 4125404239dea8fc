#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace zentrik {

// The file name the save dialog suggests for a backup.
inline constexpr const char *backupFileSuggestedName = "Zentrik-Backup.json";

// Writes the document as UTF-8 to a temporary file in the target's folder and
// renames it over the target: a failed write leaves an existing backup whole
// and no partial file behind. std::runtime_error with the reason.
void writeBackupFile(const QString &path, const std::string &text);

// Far more than a real library's backup takes; a larger file is refused
// unread.
inline constexpr std::uint64_t backupFileMaxBytes = 256ull * 1024 * 1024;

// The file's bytes, which restoreJson reads as UTF-8. Blocks while it reads:
// call it off the UI thread. What is not a regular file (a pipe, a device, a
// link to one, a folder) and a file over backupFileMaxBytes are refused
// without being read. std::runtime_error with a sentence for the user when it
// cannot be read.
std::string readBackupFile(const QString &path);

}  // namespace zentrik
