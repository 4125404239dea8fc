/*
 * Saves and loads a backup's text as a file, turning failures of opening, writing, committing and
 * reading into runtime_errors with one form of message.
 */
#include "core/backup/backup_file.h"

#include "fileio/read_regular_file.h"
#include "fileio/write_all.h"

#include <QSaveFile>

#include <stdexcept>

namespace zentrik {
namespace {

// The three parts are filled in by a single arg call, so a path that itself contains "%3" is kept
// as it is and not taken for a placeholder.
[[noreturn]] void fail(const char *action, const QString &path, const QString &reason) {
    throw std::runtime_error(QStringLiteral("Could not %1 %2: %3").arg(action, path, reason).toStdString());
}

}  // namespace

void writeBackupFile(const QString &path, const std::string &text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) fail("write the backup to", path, file.errorString());
    try {
        zt::fileio::writeAll(file, text);
    } catch (const zt::fileio::WriteError &error) {
        // Throwing here skips the commit below, so the target keeps its old content.
        fail("write the backup to", path, QString::fromStdString(error.what()));
    }
    // Without a commit the destructor discards the temporary file.
    if (!file.commit()) fail("write the backup to", path, file.errorString());
}

std::string readBackupFile(const QString &path) {
    using Reason = zt::fileio::ReadError::Reason;
    try {
        return zt::fileio::readRegularFile(path.toStdString(), backupFileMaxBytes);
    } catch (const zt::fileio::ReadError &error) {
        // Two reasons get a sentence of their own; the others leave the switch and use the error's
        // own text. The limit is shown in units of 1024 * 1024 bytes: 268435456 becomes 256 MB.
        switch (error.reason()) {
            case Reason::notRegular:
                fail("read the backup", path,
                     QStringLiteral("it is not a file (a folder, a device or a pipe)."));
            case Reason::tooLarge:
                fail("read the backup", path,
                     QStringLiteral("it is larger than %1 MB, more than any Zentrik backup holds.")
                         .arg(backupFileMaxBytes / (1024 * 1024)));
            case Reason::cannotOpen:
            case Reason::readFailed:
                break;
        }
        fail("read the backup", path, QString::fromStdString(error.what()));
    }
}

}  // namespace zentrik
