#include "core/files/system_save_file_dialog.h"

#include "core/files/file_paths.h"
#include "core/files/quick_file_dialog.h"

#include <QDir>
#include <QStandardPaths>

namespace zentrik {

QCoro::Task<std::optional<std::string>> SystemSaveFileDialog::chooseSavePath(
    SaveFileDialogOptions options) const {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggestedName = fileNamePart(QString::fromStdString(options.suggestedFileName));
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), QString::fromStdString(options.title));
    properties.insert(QStringLiteral("suggestedFile"),
                      QUrl::fromLocalFile(QDir(documents).filePath(suggestedName)));
    properties.insert(QStringLiteral("fileTypeName"), QString::fromStdString(options.fileTypeName));
    properties.insert(QStringLiteral("extensions"), toQStringList(options.extensions));
    const std::optional<QUrl> file =
        co_await runFileDialog(_engine, _window, QStringLiteral("SaveDialog"), std::move(properties));
    if (!file) co_return std::nullopt;
    co_return file->toLocalFile().toStdString();
}

}  // namespace zentrik
