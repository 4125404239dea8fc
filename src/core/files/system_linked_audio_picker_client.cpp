#include "core/files/system_linked_audio_picker_client.h"

#include "core/files/quick_file_dialog.h"

namespace zentrik {

QCoro::Task<std::optional<LinkedAudioPickerResult>> SystemLinkedAudioPickerClient::pickAudioFile(
    std::vector<std::string> extensions) const {
    QVariantMap properties;
    properties.insert(QStringLiteral("fileTypeName"), QStringLiteral("Audio files"));
    properties.insert(QStringLiteral("extensions"), toQStringList(extensions));
    const std::optional<QUrl> file =
        co_await runFileDialog(_engine, _window, QStringLiteral("OpenDialog"), std::move(properties));
    if (!file) co_return std::nullopt;
    LinkedAudioPickerResult result;
    result.path = file->toLocalFile().toStdString();
    result.name = file->fileName().toStdString();
    co_return result;
}

}  // namespace zentrik
