#pragma once

#include "core/files/export_file_service.h"
#include "core/files/save_file_dialog.h"

namespace zentrik {

// Asks where to save the file and copies it there, replacing a file that is there. The temporary file stays.
class DesktopExportFileService final : public ExportFileService {
public:
    explicit DesktopExportFileService(const SaveFileDialog &dialog) : _dialog(dialog) {}

    QCoro::Task<void> saveExportedFile(std::string temporaryFilePath,
                                       std::string suggestedFileName) const override;

private:
    const SaveFileDialog &_dialog;
};

}  // namespace zentrik
