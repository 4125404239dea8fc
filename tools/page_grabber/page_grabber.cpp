/*
 * Steps a window through its pages with one timer shot per page, so the event loop runs and the
 * window can draw between setting a page and saving it. Loading opens the QML window, applies the
 * page option and queues the grab run, which starts once the caller enters the event loop. The
 * shared parser must have processed the arguments before that, since loading reads its options.
 */
#include "page_grabber.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace zentrik {

void grabPages(QQuickWindow &window, QObject &root, const char *property, QList<GrabbedPage> pages,
               const QString &folder, int settleMs) {
    QDir().mkpath(folder);
    // The steps go on after this function has returned, so the function object lives on the heap
    // and each pending callback holds a pointer to it.
    auto next = std::make_shared<std::function<void(int)>>();
    *next = [&window, &root, property, folder, pages, settleMs, next](int index) {
        if (index >= pages.size()) {
            QCoreApplication::exit(0);
            return;
        }
        root.setProperty(property, pages[index].value);
        // With the window as context, a pending shot is dropped if the window is destroyed first.
        QTimer::singleShot(settleMs, &window, [&window, folder, pages, next, index] {
            const QString file = QDir(folder).filePath(pages[index].fileName + QStringLiteral(".png"));
            // A null image also fails to save, so a failed grab ends the run here too.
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

QList<GrabbedPage> galleryPages(const QQuickWindow &window, const QString &prefix) {
    QList<GrabbedPage> pages;
    const QStringList names = window.property("pageNames").toStringList();
    for (qsizetype index = 0; index < names.size(); ++index) {
        // With prefix "kit", a first page named "Buttons" becomes "kit-01-Buttons"; the padding
        // keeps files in page order up to 99 pages.
        pages.append({names[index], QStringLiteral("%1-%2-%3")
                                        .arg(prefix)
                                        .arg(index + 1, 2, 10, QChar('0'))
                                        .arg(names[index])});
    }
    return pages;
}

GalleryCommandLine::GalleryCommandLine()
    : _grab(QStringLiteral("grab"), QStringLiteral("Write one PNG per page to DIR."), QStringLiteral("DIR")),
      _page(QStringLiteral("page"), QStringLiteral("Show the page NAME."), QStringLiteral("NAME")) {
    _parser.addHelpOption();
    _parser.addOptions({_grab, _page});
}

QQuickWindow *GalleryCommandLine::load(QQmlApplicationEngine &engine, const QUrl &url, const QString &prefix,
                                       int settleMs) const {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(url);
    if (engine.rootObjects().isEmpty()) return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) return nullptr;
    // A grab run sets the same property for each page, so it overrides this choice.
    if (_parser.isSet(_page)) window->setProperty("currentPage", _parser.value(_page));
    if (_parser.isSet(_grab)) {
        // Deferred because QCoreApplication::exit does nothing before exec, and an empty page list
        // reaches it at once. The prefix is copied, as the reference may be gone by then.
        QTimer::singleShot(0, window, [window, folder = _parser.value(_grab), prefix, settleMs] {
            grabPages(*window, *window, "currentPage", galleryPages(*window, prefix), folder, settleMs);
        });
    }
    return window;
}

}  // namespace zentrik
