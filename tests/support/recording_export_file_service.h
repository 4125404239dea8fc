#pragma once

#include "core/files/export_file_service.h"
#include "support/operation_gate.h"

#include <string>
#include <utility>
#include <vector>

namespace zentrik::testing {

// Records each file handed over; gate("save") decides how each call ends.
class RecordingExportFileService final : public ExportFileService {
public:
    QCoro::Task<void> saveExportedFile(std::string temporaryFilePath,
                                       std::string suggestedFileName) const override {
        saved.emplace_back(temporaryFilePath, suggestedFileName);
        co_await gates.gate("save").enter();
    }

    mutable OperationGates gates;
    // Path and suggested name of each call, in order.
    mutable std::vector<std::pair<std::string, std::string>> saved;
};

}  // namespace zentrik::testing
