#include "core/files/app_linked_audio_file_storage.h"

#include "core/errors.h"
#include "core/files/atomic_file_copy.h"
#include "core/files/file_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#include <stdexcept>

namespace zentrik {
namespace {

// The extension of the name's last component from its last dot, lower-cased; none when that component has
// no dot or only a leading one. Only the last component counts, so a name can never steer the copy into
// another folder.
QString storedExtension(const std::string &fileName) {
    const QString name = QFileInfo(QString::fromStdString(fileName)).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot).toLower() : QString();
}

}  // namespace

QCoro::Task<std::string> AppLinkedAudioFileStorage::copyToStorage(std::string sourcePath,
                                                                  std::string fileName) {
    const QString source = QString::fromStdString(sourcePath);
    if (!QFileInfo(source).isFile()) throw StateError("Source audio file does not exist: " + sourcePath);
    const std::string support = co_await _paths.getApplicationSupportPath();
    const QString folder = QString::fromStdString(linkedAudioStorageFolder(support));
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error("Could not create the folder " + folder.toStdString());
    }
    const QString destination =
        QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + storedExtension(fileName));
    co_await copyFileReplacing(source, destination);
    _logger.fine("Copied linked audio to storage: " + destination.toStdString());
    co_return destination.toStdString();
}

QCoro::Task<void> AppLinkedAudioFileStorage::deleteFromStorage(std::string filePath) {
    const std::string support = co_await _paths.getApplicationSupportPath();
    const QString storage = QString::fromStdString(linkedAudioStorageFolder(support));
    // Compared as resolved locations, never as text: "<storage>/../x" or a link out of the folder must not
    // pass for a stored file.
    const QString entry = resolvedEntryPath(QString::fromStdString(filePath));
    if (!isInsideFolder(entry, resolvedFolderPath(storage))) {
        _logger.fine("Skipping delete — file is not in app-owned storage: " + filePath);
        co_return;
    }
    const QFileInfo info(entry);
    if (!info.exists() && !info.isSymLink()) co_return;
    QFile file(entry);
    if (!file.remove()) {
        throw std::runtime_error("Could not delete " + filePath + ": " + file.errorString().toStdString());
    }
    _logger.fine("Deleted linked audio from storage: " + filePath);
}

}  // namespace zentrik
