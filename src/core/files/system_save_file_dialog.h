#pragma once

#include "core/files/save_file_dialog.h"

class QQmlEngine;
class QWindow;

namespace zentrik {

// The save dialog of QtQuick.Dialogs (native where the platform has one) over the application's window,
// starting in the documents folder with the suggested name filled in.
class SystemSaveFileDialog final : public SaveFileDialog {
public:
    SystemSaveFileDialog(QQmlEngine &engine, QWindow &window) : _engine(engine), _window(window) {}

    QCoro::Task<std::optional<std::string>> chooseSavePath(SaveFileDialogOptions options) const override;

private:
    QQmlEngine &_engine;
    QWindow &_window;
};

}  // namespace zentrik
