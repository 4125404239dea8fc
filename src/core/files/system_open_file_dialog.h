#pragma once

#include "core/files/open_file_dialog.h"

class QQmlEngine;
class QWindow;

namespace zentrik {

// The open dialog of QtQuick.Dialogs (native where the platform has one) over the application's window,
// starting in the folder of the kind of file (FileDialogFolders).
class SystemOpenFileDialog final : public OpenFileDialog {
public:
    SystemOpenFileDialog(QQmlEngine &engine, QWindow &window, FileDialogFolders &folders)
        : _engine(engine), _window(window), _folders(folders) {}

    QCoro::Task<std::optional<std::string>> chooseOpenPath(OpenFileDialogOptions options) const override;

private:
    QQmlEngine &_engine;
    QWindow &_window;
    FileDialogFolders &_folders;
};

}  // namespace zentrik
