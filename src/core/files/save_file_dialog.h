#pragma once

#include "core/files/file_dialog_folders.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

struct SaveFileDialogOptions {
    // Where the dialog starts: the folder of this kind of file.
    FileKind kind;
    std::string title;
    std::string suggestedFileName;
    // Shown name of the file type, and the extensions it allows.
    std::string fileTypeName;
    std::vector<std::string> extensions;
};

// The native save dialog, starting in a folder that exists with the suggested name filled in; a new name
// can be typed. Answers the chosen path as the dialog returns it, or none when the user cancels.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    virtual QCoro::Task<std::optional<std::string>> chooseSavePath(SaveFileDialogOptions options) const = 0;
};

}  // namespace zentrik
