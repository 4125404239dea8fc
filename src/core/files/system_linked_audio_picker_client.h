#pragma once

#include "core/files/linked_audio_picker_client.h"

class QQmlEngine;
class QWindow;

namespace zentrik {

// The open dialog of QtQuick.Dialogs (native where the platform has one) over the application's window:
// one file, filtered by the extensions.
class SystemLinkedAudioPickerClient final : public LinkedAudioPickerClient {
public:
    SystemLinkedAudioPickerClient(QQmlEngine &engine, QWindow &window) : _engine(engine), _window(window) {}

    QCoro::Task<std::optional<LinkedAudioPickerResult>> pickAudioFile(
        std::vector<std::string> extensions) const override;

private:
    QQmlEngine &_engine;
    QWindow &_window;
};

}  // namespace zentrik
