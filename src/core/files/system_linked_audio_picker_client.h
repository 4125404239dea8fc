#pragma once

#include "core/files/file_dialog_folders.h"
#include "core/files/linked_audio_picker_client.h"

class QQmlEngine;
class QWindow;

namespace zentrik {

// The open dialog of QtQuick.Dialogs (native where the platform has one) over the application's window:
// one file, filtered by the extensions, starting where audio files are (FileDialogFolders).
class SystemLinkedAudioPickerClient final : public LinkedAudioPickerClient {
public:
    SystemLinkedAudioPickerClient(QQmlEngine &engine, QWindow &window, FileDialogFolders &folders)
        : _engine(engine), _window(window), _folders(folders) {}

    QCoro::Task<std::optional<LinkedAudioPickerResult>> pickAudioFile(
        std::vector<std::string> extensions) const override;

private:
    QQmlEngine &_engine;
    QWindow &_window;
    FileDialogFolders &_folders;
};

}  // namespace zentrik
