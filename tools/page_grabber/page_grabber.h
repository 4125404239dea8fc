#pragma once

#include <QQuickWindow>
#include <QString>

namespace zentrik {

// Shows each page a gallery window names in its "pageNames" property (by
// setting "currentPage"), lets it settle for `settleMs`, and writes the window
// to FOLDER/PREFIX-NN-PAGE.png; then quits the application (1 when a file
// could not be written).
void grabPages(QQuickWindow &window, const QString &folder, const QString &prefix, int settleMs);

}  // namespace zentrik
