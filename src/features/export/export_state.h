#pragma once

#include <string>
#include <variant>
#include <vector>

namespace zentrik {

// Nothing running; the controller's first state.
struct ExportIdle {
    bool operator==(const ExportIdle &) const = default;
};

// An export is running; the engine's last progress, 0.0 to 1.0.
struct ExportRunning {
    double progress = 0.0;
    bool operator==(const ExportRunning &) const = default;
};

// The export has ended and every output file exists.
struct ExportComplete {
    // Absolute paths in the temporary directory, in output order.
    std::vector<std::string> filePaths;
    std::vector<std::string> warnings;
    bool operator==(const ExportComplete &) const = default;
};

// The export or the saving failed; the message is shown unchanged.
struct ExportFailed {
    std::string message;
    bool operator==(const ExportFailed &) const = default;
};

// The outcome of one export, replaced whole on every change.
using ExportState = std::variant<ExportIdle, ExportRunning, ExportComplete, ExportFailed>;

}  // namespace zentrik
