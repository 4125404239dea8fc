#include "core/backup/backup_file.h"

#include "fileio/write_all.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace zentrik {
namespace {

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
        fail("write the backup to", path, QString::fromStdString(error.what()));
    }
    // Without a commit the destructor discards the temporary file.
    if (!file.commit()) fail("write the backup to", path, file.errorString());
}

std::string readBackupFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail("read the backup", path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) fail("read the backup", path, file.errorString());
    return bytes.toStdString();
}

}  // namespace zentrik
