#pragma once

#include <QQuickWindow>
#include <QString>

#include <functional>

namespace zentrik {

// Shows each page the window names in its "pageNames" property (through its
// "currentPage" property), waits `settleMs` for entrances and fade-ins, and
// saves the window as folder/fileName(index, page). Exits the application
// with 0 after the last page, or 1 when a file can't be written.
void grabPages(QQuickWindow &window, const QString &folder, int settleMs,
               std::function<QString(int index, const QString &page)> fileName);

}  // namespace zentrik
