/*
 * Refuses a picked file that does not exist, then copies it into storage and returns the copy's
 * path with the name the file was picked under.
 */
#include "core/files/copying_linked_audio_import_service.h"

#include "core/errors.h"

#include <QFileInfo>
#include <QString>

namespace zentrik {

QCoro::Task<PickedLinkedAudioFile> CopyingLinkedAudioImportService::importPickedAudioFile(
    PickedLinkedAudioFile file) {
    if (!QFileInfo(QString::fromStdString(file.path())).isFile()) {
        throw StateError("Picked audio file does not exist: " + file.path());
    }
    std::string storedPath = co_await _storage.copyToStorage(file.path(), file.name());
    co_return PickedLinkedAudioFile(std::move(storedPath), file.name());
}

}  // namespace zentrik
