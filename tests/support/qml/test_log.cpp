#include "support/qml/test_log.h"

namespace zentrik::testing {

void TestLog::start() {
    // The old capture ends before the new one is made, so the two never collect side by side.
    _capture.reset();
    _capture = std::make_unique<LogCapture>();
}

QStringList TestLog::lines() const {
    QStringList result;
    if (!_capture) return result;
    for (const std::string &line : _capture->lines()) result.append(QString::fromStdString(line));
    return result;
}

}  // namespace zentrik::testing
