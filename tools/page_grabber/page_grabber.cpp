#include "page_grabber.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace zentrik {

namespace {

// Time for a page's entrances and fade-ins before it is grabbed.
constexpr int settleMs = 1500;

}  // namespace

void grabPages(QQuickWindow &window, QObject &root, const char *property, QList<GrabbedPage> pages,
               const QString &folder) {
    QDir().mkpath(folder);
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [&window, &root, property, folder, pages, next](int index) {
        if (index >= pages.size()) {
            QCoreApplication::exit(0);
            return;
        }
        root.setProperty(property, pages[index].value);
        QTimer::singleShot(settleMs, &window, [&window, folder, pages, next, index] {
            const QString file = QDir(folder).filePath(pages[index].fileName + QStringLiteral(".png"));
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
