#pragma once

#include <QList>
#include <QObject>
#include <QQuickWindow>
#include <QString>

#include <utility>

namespace zentrik {

// One page of a screenshot program: the value that selects it and the PNG's
// file name without the extension.
struct GrabbedPage {
    QString value;
    QString fileName;
};

// Shows the pages one after another by setting `property` of `root`, lets
// each settle, writes the window to <folder>/<fileName>.png and prints the
// path; quits the application with 0 after the last page, or with 1 when a
// file cannot be written. The window and the root outlive the run.
void grabPages(QQuickWindow &window, QObject &root, const char *property, QList<GrabbedPage> pages,
               const QString &folder);

}  // namespace zentrik
