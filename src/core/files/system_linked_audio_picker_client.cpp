/*
 * Runs the shared open dialog with audio settings and splits its answer into path and name. The
 * folder store is read before the dialog and updated after a choice, so one pick decides where the
 * next starts.
 */
#include "core/files/system_linked_audio_picker_client.h"

#include "core/files/quick_file_dialog.h"

#include <QFileInfo>

namespace zentrik {

QCoro::Task<std::optional<LinkedAudioPickerResult>> SystemLinkedAudioPickerClient::pickAudioFile(
    std::vector<std::string> extensions) const {
    // The member is a reference, so this const method can still record a folder through it.
    FileDialogFolders &folders = _folders;
    QVariantMap properties;
    properties.insert(QStringLiteral("startFolder"),
                      QUrl::fromLocalFile(folders.startFolder(FileKind::linkedAudio)));
    properties.insert(QStringLiteral("fileTypeName"), QStringLiteral("Audio files"));
    properties.insert(QStringLiteral("extensions"), toQStringList(extensions));
    const std::optional<QString> path =
        co_await runFileDialog(_engine, _window, QStringLiteral("OpenDialog"), std::move(properties));
    if (!path) co_return std::nullopt;
    folders.remember(FileKind::linkedAudio, *path);
    LinkedAudioPickerResult result;
    result.path = path->toStdString();
    // The name is the path's last component: "/music/take 1.wav" gives "take 1.wav".
    result.name = QFileInfo(*path).fileName().toStdString();
    co_return result;
}

}  // namespace zentrik
