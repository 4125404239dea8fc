#include "core/files/system_open_file_dialog.h"

#include "core/files/quick_file_dialog.h"

namespace zentrik {

QCoro::Task<std::optional<std::string>> SystemOpenFileDialog::chooseOpenPath(
    OpenFileDialogOptions options) const {
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), QString::fromStdString(options.title));
    properties.insert(QStringLiteral("fileTypeName"), QString::fromStdString(options.fileTypeName));
    properties.insert(QStringLiteral("extensions"), toQStringList(options.extensions));
    const std::optional<QUrl> file =
        co_await runFileDialog(_engine, _window, QStringLiteral("OpenDialog"), std::move(properties));
    if (!file) co_return std::nullopt;
    co_return file->toLocalFile().toStdString();
}

}  // namespace zentrik
