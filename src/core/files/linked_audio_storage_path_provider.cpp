/*
 * Builds the path as text without creating the folder: "/data/app" gives "/data/app/linked_audio".
 */
#include "core/files/linked_audio_storage_path_provider.h"

#include <QDir>
#include <QString>

namespace zentrik {

std::string linkedAudioStorageFolder(const std::string &applicationSupportPath) {
    return QDir(QString::fromStdString(applicationSupportPath))
        .filePath(QStringLiteral("linked_audio"))
        .toStdString();
}

}  // namespace zentrik
