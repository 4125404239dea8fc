/*
 * Walks a window through the pages it names, saving each after a delay; every timer callback
 * starts the next step, so control returns to the event loop between pages.
 */
#include "page_grabber.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace zentrik {

void grabPages(QQuickWindow &window, const QString &folder, int settleMs,
               std::function<QString(int index, const QString &page)> fileName) {
    QDir().mkpath(folder);
    // Read once, before the first step. A window without the property gives an empty list, and the
    // run ends with 0 and no files.
    const QStringList pages = window.property("pageNames").toStringList();
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [&window, folder, settleMs, fileName, pages, next](int index) {
        if (index >= pages.size()) {
            QCoreApplication::exit(0);
            return;
        }
        window.setProperty("currentPage", pages[index]);
        QTimer::singleShot(settleMs, &window, [&window, folder, fileName, pages, next, index] {
            // The callback supplies the whole name, extension included, and the image format
            // follows from that extension. The index counts from 0.
            const QString file = QDir(folder).filePath(fileName(index, pages[index]));
            if (!window.grabWindow().save(file)) {
                std::fprintf(stderr, "Could not write %s\n", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            std::printf("%s\n", qPrintable(file));
            (*next)(index + 1);
        });
    };
    (*next)(0);
}

}  // namespace zentrik
