#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

namespace zentrik {

// One page of a screenshot program: the value that selects it and the PNG's
// file name without the extension.
struct GrabbedPage {
    QString value;
    QString fileName;
};

// Time for a page's entrances and fade-ins before it is grabbed.
inline constexpr int defaultSettleMs = 1500;

// Shows the pages one after another by setting `property` of `root`, lets
// each settle, writes the window to <folder>/<fileName>.png and prints the
// path; quits the application with 0 after the last page, or with 1 when a
// file cannot be written. The window and the root outlive the run.
void grabPages(QQuickWindow &window, QObject &root, const char *property, QList<GrabbedPage> pages,
               const QString &folder, int settleMs = defaultSettleMs);

// The pages a gallery window names in its "pageNames" property, selected
// through its "currentPage" property and written as PREFIX-NN-PAGE.png.
QList<GrabbedPage> galleryPages(const QQuickWindow &window, const QString &prefix);

// The command line every gallery program shares: --grab DIR writes one PNG
// per page, --page NAME shows one page.
class GalleryCommandLine {
public:
    GalleryCommandLine();

    QCommandLineParser &parser() { return _parser; }
    // Loads the gallery window from `url` (the bundled modules importable),
    // then applies --page and --grab. None when it does not load.
    QQuickWindow *load(QQmlApplicationEngine &engine, const QUrl &url, const QString &prefix,
                       int settleMs = defaultSettleMs) const;
    bool grabs() const { return _parser.isSet(_grab); }

private:
    QCommandLineParser _parser;
    QCommandLineOption _grab;
    QCommandLineOption _page;
};

}  // namespace zentrik
