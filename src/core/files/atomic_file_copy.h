#pragma once

#include <QCoro/QCoroTask>

#include <QString>

namespace zentrik {

// Copies `source` to `destination` on a worker thread and completes on the calling thread. The bytes go to a
// temporary file in the destination's folder, which is then renamed over `destination`: a copy that fails
// leaves a file already at `destination` whole and no partial file behind. Fails with std::runtime_error
// carrying the platform's reason.
QCoro::Task<void> copyFileReplacing(QString source, QString destination);

}  // namespace zentrik
