/*
 * Picks a dialog's start folder from a per-kind map held in memory, falling back step by step to
 * folders outside it.
 */
#include "core/files/file_dialog_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zentrik {

QString FileDialogFolders::startFolder(FileKind kind) const {
    if (const auto last = _lastFolders.find(kind); last != _lastFolders.end() && QDir(last->second).exists())
        return last->second;
    const auto usual =
        kind == FileKind::linkedAudio ? QStandardPaths::MusicLocation : QStandardPaths::DocumentsLocation;
    const QString place = QStandardPaths::writableLocation(usual);
    if (!place.isEmpty() && QDir(place).exists()) return place;
    return QDir::homePath();
}

void FileDialogFolders::remember(FileKind kind, const QString &chosenFile) {
    // Works on the path's text, so a save target not yet written will do: "/home/a/mix.mp3" stores
    // "/home/a".
    _lastFolders[kind] = QFileInfo(chosenFile).absolutePath();
}

}  // namespace zentrik
