/*
 * Finds a linked file again after its path has stopped working, by trying its names in two known
 * folders and taking the first that is a file. Nothing on disk is moved or changed; only the
 * returned object carries the new path.
 */
#include "core/files/app_linked_audio_path_repair_service.h"

#include "core/domain/whitespace.h"
#include "core/files/file_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <utility>

namespace zentrik {
namespace {

// The name inside the folder; none when either is blank.
QString candidateIn(const std::string &folder, const QString &name) {
    if (isBlank(folder) || name.isEmpty()) return {};
    return QDir(QString::fromStdString(folder)).filePath(name);
}

}  // namespace

bool AppLinkedAudioPathRepairService::fileExists(const std::string &path) const {
    return QFileInfo(QString::fromStdString(path)).isFile();
}

QCoro::Task<LinkedAudioFile> AppLinkedAudioPathRepairService::repairIfNeeded(LinkedAudioFile file) const {
    // A path that still works skips the folder lookups.
    if (fileExists(file.filePath())) co_return file;
    const std::string documents = co_await _paths.getApplicationDocumentsPath();
    const std::string support = co_await _paths.getApplicationSupportPath();
    const std::string storage = linkedAudioStorageFolder(support);
    // A display name may come from a restored backup: only its last component is a name to look for.
    const QString displayName = fileNamePart(QString::fromStdString(file.displayName()));
    const QString storedName = fileNamePart(QString::fromStdString(file.filePath()));
    // Without a stored name both names are the display name, and the repeated candidates do no
    // harm.
    const QString fileName = storedName.isEmpty() ? displayName : storedName;
    // The order decides which match wins: with display name "Take.mp3" and stored name "x.mp3",
    // "Take.mp3" and then "x.mp3" are tried in documents before either is tried in storage.
    const QString candidates[] = {candidateIn(documents, displayName), candidateIn(documents, fileName),
                                  candidateIn(storage, displayName), candidateIn(storage, fileName)};
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty() || !QFileInfo(candidate).isFile()) continue;
        // Starting from all the fields keeps everything but the path.
        LinkedAudioFile::Fields repaired = file.fields();
        repaired.filePath = candidate.toStdString();
        co_return LinkedAudioFile(std::move(repaired));
    }
    // No match is not an error: the file comes back with its missing path.
    co_return file;
}

}  // namespace zentrik
