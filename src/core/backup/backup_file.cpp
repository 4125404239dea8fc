#include "core/backup/backup_file.h"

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
    const auto size = static_cast<qint64>(text.size());
    // The explicit flush: when the disk fills up part way, Qt 6.4's commit
    // reports success over a truncated file.
    if (file.write(text.data(), size) != size || !file.flush())
        fail("write the backup to", path, file.errorString());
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
