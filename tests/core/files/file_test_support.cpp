/*
 * Creates, reads and lists real files for the tests, and throws when a write fails so that broken
 * setup is not mistaken for a failed check.
 */
#include "file_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace zentrik::testing {

QString writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("test setup: cannot write " + path.toStdString());
    }
    return path;
}

QByteArray readFile(const QString &path) {
    QFile file(path);
    // A missing file reads as empty, so a caller that must tell the two apart has to check
    // existence itself.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QStringList entriesOf(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace zentrik::testing
