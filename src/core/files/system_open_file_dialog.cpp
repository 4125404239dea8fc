/*
 * Translates the options into the QML dialog's properties and awaits the user's choice. The folder
 * store supplies the start folder beforehand and learns the chosen one afterwards, separately for
 * each kind of file.
 */
#include "core/files/system_open_file_dialog.h"

#include "core/files/quick_file_dialog.h"

namespace zentrik {

QCoro::Task<std::optional<std::string>> SystemOpenFileDialog::chooseOpenPath(
    OpenFileDialogOptions options) const {
    FileDialogFolders &folders = _folders;
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), QString::fromStdString(options.title));
    // The folder is a plain path, while the dialog is given a URL.
    properties.insert(QStringLiteral("startFolder"), QUrl::fromLocalFile(folders.startFolder(options.kind)));
    properties.insert(QStringLiteral("fileTypeName"), QString::fromStdString(options.fileTypeName));
    properties.insert(QStringLiteral("extensions"), toQStringList(options.extensions));
    const std::optional<QString> path =
        co_await runFileDialog(_engine, _window, QStringLiteral("OpenDialog"), std::move(properties));
    if (!path) co_return std::nullopt;
    // Reached only after a choice, so a cancel leaves the remembered folder as it was.
    folders.remember(options.kind, *path);
    co_return path->toStdString();
}

}  // namespace zentrik
