#pragma once

#include "core/files/file_dialog_folders.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

struct OpenFileDialogOptions {
    // Where the dialog starts: the folder of this kind of file.
    FileKind kind;
    std::string title;
    // Shown name of the file type, and the extensions it allows.
    std::string fileTypeName;
    std::vector<std::string> extensions;
};

// The native open dialog for one existing file: answers its local path, or none when the user cancels.
class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;
    virtual QCoro::Task<std::optional<std::string>> chooseOpenPath(OpenFileDialogOptions options) const = 0;
};

}  // namespace zentrik
