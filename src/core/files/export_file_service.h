#pragma once

#include <QCoro/QCoroTask>

#include <string>

namespace zentrik {

// Hands a finished export file to the user. Completes when the user has saved or shared it or cancelled,
// without telling which.
class ExportFileService {
public:
    virtual ~ExportFileService() = default;
    virtual QCoro::Task<void> saveExportedFile(std::string temporaryFilePath,
                                               std::string suggestedFileName) const = 0;
};

}  // namespace zentrik
