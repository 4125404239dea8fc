#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

namespace zentrik {

// Shows each page a gallery window names in its "pageNames" property (by
// setting "currentPage"), lets it settle for `settleMs`, and writes the window
// to FOLDER/PREFIX-NN-PAGE.png; then quits the application (1 when a file
// could not be written).
void grabPages(QQuickWindow &window, const QString &folder, const QString &prefix, int settleMs);

// The command line every gallery program shares: --grab DIR writes one PNG
// per page, --page NAME shows one page.
class GalleryCommandLine {
public:
    GalleryCommandLine();

    QCommandLineParser &parser() { return _parser; }
    // Loads the gallery window from `url` (the bundled modules importable),
    // then applies --page and --grab. None when it does not load.
    QQuickWindow *load(QQmlApplicationEngine &engine, const QUrl &url, const QString &prefix,
                       int settleMs) const;
    bool grabs() const { return _parser.isSet(_grab); }

private:
    QCommandLineParser _parser;
    QCommandLineOption _grab;
    QCommandLineOption _page;
};

}  // namespace zentrik
