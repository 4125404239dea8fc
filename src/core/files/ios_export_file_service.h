#pragma once

#include "core/files/export_file_service.h"

namespace zentrik {

// The mobile variant's share sheet. This platform has none, and no variant it runs selects this service:
// saving fails with an unsupported-operation error.
class IosExportFileService final : public ExportFileService {
public:
    QCoro::Task<void> saveExportedFile(std::string temporaryFilePath,
                                       std::string suggestedFileName) const override;
};

}  // namespace zentrik
