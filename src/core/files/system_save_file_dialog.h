#pragma once

#include "core/files/save_file_dialog.h"

class QQmlEngine;
class QWindow;

namespace zentrik {

// The save dialog of QtQuick.Dialogs (native where the platform has one) over the application's window,
// starting in the folder of the kind of file (FileDialogFolders) with the suggested name filled in; its
// button reads "Save", and a name without the extension gets the first one.
class SystemSaveFileDialog final : public SaveFileDialog {
public:
    SystemSaveFileDialog(QQmlEngine &engine, QWindow &window, FileDialogFolders &folders)
        : _engine(engine), _window(window), _folders(folders) {}

    QCoro::Task<std::optional<std::string>> chooseSavePath(SaveFileDialogOptions options) const override;

private:
    QQmlEngine &_engine;
    QWindow &_window;
    FileDialogFolders &_folders;
};

}  // namespace zentrik
