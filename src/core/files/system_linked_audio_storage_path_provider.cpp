/*
 * Asks Qt for the two per-user folders and converts them to standard strings. Both go through one
 * helper, so a missing location becomes an error in the task instead of an empty path.
 */
#include "core/files/system_linked_audio_storage_path_provider.h"

#include "core/errors.h"

#include <QStandardPaths>
#include <QString>

namespace zentrik {
namespace {

std::string writableLocation(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    // An empty answer would make every path relative to the working folder.
    if (path.isEmpty()) {
        throw StateError("No per-user folder for " + QStandardPaths::displayName(location).toStdString() +
                         ".");
    }
    return path.toStdString();
}

}  // namespace

QCoro::Task<std::string> SystemLinkedAudioStoragePathProvider::getApplicationSupportPath() const {
    // Qt builds this path from the organisation and application names, so they must be set before
    // the call.
    co_return writableLocation(QStandardPaths::AppDataLocation);
}

QCoro::Task<std::string> SystemLinkedAudioStoragePathProvider::getApplicationDocumentsPath() const {
    // The user's general documents folder, which has no application part.
    co_return writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace zentrik
