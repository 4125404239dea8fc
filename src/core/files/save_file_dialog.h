#pragma once

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace zentrik {

struct SaveFileDialogOptions {
    std::string title;
    std::string suggestedFileName;
    // Shown name of the file type, and the extensions it allows.
    std::string fileTypeName;
    std::vector<std::string> extensions;
};

// The native save dialog: answers the chosen path as the dialog returns it, or none when the user cancels.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;
    virtual QCoro::Task<std::optional<std::string>> chooseSavePath(SaveFileDialogOptions options) const = 0;
};

}  // namespace zentrik
