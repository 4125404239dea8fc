#pragma once

#include "core/export/export_engine.h"
#include "support/operation_gate.h"

#include <optional>
#include <string>
#include <vector>

namespace zentrik::testing {

// One exportToMp3 call as the engine received it.
struct ExportRequest {
    ExportContentOptions options;
    ExportMp3Layout layout;
    std::string outputPath;
    ExportSource source;
    ExportCancellation cancellation;
};

// An IExportEngine that records each request and, once the stream is
// iterated, reports the set warnings and then yields the set progress values.
// gate("start") is entered before the warnings (hold it, or make the export
// fail), gate("progress") before each value; a cancelled export ends its
// stream without a further value.
class FakeExportEngine final : public IExportEngine {
public:
    QCoro::AsyncGenerator<double> exportToMp3(ExportContentOptions options, ExportMp3Layout layout,
                                              WarningsCallback onWarnings, std::string outputPath,
                                              ExportSource source, ExportCancellation cancellation) override;

    OperationGate &gate(const std::string &operation) { return _gates.gate(operation); }
    void setWarnings(std::vector<std::string> warnings) { _warnings = std::move(warnings); }
    void setProgress(std::vector<double> values) { _progress = std::move(values); }

    const std::vector<ExportRequest> &requests() const { return _requests; }
    // Values yielded so far, over all requests.
    int yieldedCount() const { return _yielded; }

private:
    OperationGates _gates;
    std::vector<std::string> _warnings;
    std::vector<double> _progress{0.15, 0.5, 1.0};
    std::vector<ExportRequest> _requests;
    int _yielded = 0;
};

}  // namespace zentrik::testing
