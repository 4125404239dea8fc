/*
 * Offers a save location built from the kind's start folder and the suggested name, then answers
 * the path the user settled on. It writes no file itself; that is left to the caller.
 */
#include "core/files/system_save_file_dialog.h"

#include "core/files/file_paths.h"
#include "core/files/quick_file_dialog.h"

#include <QDir>

namespace zentrik {

QCoro::Task<std::optional<std::string>> SystemSaveFileDialog::chooseSavePath(
    SaveFileDialogOptions options) const {
    FileDialogFolders &folders = _folders;
    const QString folder = folders.startFolder(options.kind);
    // Keeps just the last component, so "mixes/take.mp3" becomes "take.mp3" and the suggestion
    // stays in the start folder.
    const QString suggestedName = fileNamePart(QString::fromStdString(options.suggestedFileName));
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), QString::fromStdString(options.title));
    properties.insert(QStringLiteral("startFolder"), QUrl::fromLocalFile(folder));
    properties.insert(QStringLiteral("suggestedFile"),
                      QUrl::fromLocalFile(QDir(folder).filePath(suggestedName)));
    properties.insert(QStringLiteral("fileTypeName"), QString::fromStdString(options.fileTypeName));
    properties.insert(QStringLiteral("extensions"), toQStringList(options.extensions));
    const std::optional<QString> path =
        co_await runFileDialog(_engine, _window, QStringLiteral("SaveDialog"), std::move(properties));
    if (!path) co_return std::nullopt;
    // Remembered on the choice alone, before the caller writes, so a save that fails later still
    // moves the next start folder.
    folders.remember(options.kind, *path);
    co_return path->toStdString();
}

}  // namespace zentrik
