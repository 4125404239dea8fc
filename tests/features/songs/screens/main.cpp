// The songs list and the song editor over the in-memory test bench.
//   --grab DIR        writes the PNGs of the screenshots (empty list, list
//                     with a rich song open, the editor scrolled down).
//   --songs N         a library of N songs: prints when the first rows show
//                     and the frames of scrolling the list for 5 s.

#include "kit/app_fonts.h"
#include "songs_test_bench.h"

#include <qqml.h>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using zentrik::testing::SongsTestBench;

// Real time between arranging a shot and grabbing it, so that loading and animations can end. Five
// shots take at least 7.5 s.
constexpr int settleMs = 1500;

// The name is the PNG's base name. Each arrange step starts from the window as the previous shot
// left it, so the order of the shots matters.
struct Shot {
    QString name;
    std::function<void(QQuickWindow &)> arrange;
};

// Searches the whole object tree by objectName and gives null when nothing matches, so callers
// check the result.
QQuickItem *find(QQuickWindow &window, const char *name) {
    return window.findChild<QQuickItem *>(QString::fromLatin1(name));
}

// The form of the editor the window shows, or null.
QObject *editorForm(QQuickWindow &window) {
    // A missing or unset property reads as null here, so the caller has one check for both an
    // absent editor and an absent form.
    auto *editor = window.property("editor").value<QObject *>();
    return editor ? editor->property("form").value<QObject *>() : nullptr;
}

// Returns before the first picture is taken; the rest runs from timers. The shots and the step
// function are therefore shared pointers, and the window and the bench must live until the
// application exits.
void grabShots(QQuickWindow &window, SongsTestBench &bench, const QString &folder) {
    // The result is not checked here: a folder that cannot be made shows up as a failed save
    // below.
    QDir().mkpath(folder);
    auto shots =
        std::make_shared<std::vector<Shot>>(std::
                                                vector<Shot>{
                                                    {"songs-01-empty", [](QQuickWindow &) {}},
                                                    {"songs-02-list-and-editor",
                                                     [&bench](QQuickWindow &w) {
                                                         // The three songs have clearly different times,
                                                         // 1600000000, 1650000000 and the rich song's
                                                         // 1700000000, so their order by date is fixed.
                                                         bench.addSong("intro", "Opening number", 1600000000);
                                                         bench.addSong("ballad", "Slow ballad", 1650000000);
                                                         bench.addRichSong("rich", "Festival set closer");
                                                         // Selected only after it is stored. The shots that
                                                         // follow work on the editor this opens.
                                                         w.setProperty("selectedSongId", "rich");
                                                     }},
                                                    {"songs-03-editor-sections",
                                                     [](QQuickWindow &w) {
                                                         // Content height less view height is the offset that
                                                         // puts the end of the form at the bottom edge: 2000
                                                         // of content in a view of 800 scrolls to 1200.
                                                         if (auto *scroll = find(w, "songEditorScrollView"))
                                                             scroll->setProperty(
                                                                 "contentY",
                                                                 scroll->property("contentHeight").toReal() -
                                                                     scroll->property("height").toReal());
                                                     }},
                                                    {"songs-04-editor-errors",
                                                     [](QQuickWindow &w) {
                                                         // The previous shot left the form at its end, and
                                                         // the title and tempo fields are wanted in view.
                                                         if (auto *scroll = find(w, "songEditorScrollView"))
                                                             scroll->setProperty("contentY", 0);
                                                         if (auto *form = editorForm(w)) {
                                                             QMetaObject::invokeMethod(
                                                                 form, "setTitleText",
                                                                 Q_ARG(QString, QString()));
                                                             QMetaObject::invokeMethod(
                                                                 form, "setStartBpmText",
                                                                 Q_ARG(QString, QStringLiteral("15")));
                                                             // Called last, so that it runs with the empty title
                                                             // and the tempo of 15 already in the form.
                                                             QMetaObject::invokeMethod(form,
                                                                                       "regenerateBeatmap");
                                                         }
                                                     }},
                                                    // An end bar below the chorus: the write validator
                                                    // refuses the song, and the editor says so and keeps the
                                                    // edits.
                                                    {"songs-05-editor-refused-save",
                                                     [&bench](QQuickWindow &w) {
                                                         if (auto *form = editorForm(w)) {
                                                             // Title and tempo go back to the rich song's own
                                                             // values first, so the end bar is the one thing left
                                                             // to refuse.
                                                             QMetaObject::invokeMethod(
                                                                 form, "setTitleText",
                                                                 Q_ARG(QString, QStringLiteral(
                                                                                    "Festival set closer")));
                                                             QMetaObject::invokeMethod(
                                                                 form, "setStartBpmText",
                                                                 Q_ARG(QString, QStringLiteral("96")));
                                                             // The Chorus event sits at bar 17, so 16 is the
                                                             // nearest end bar that cuts it off.
                                                             QMetaObject::invokeMethod(
                                                                 form, "setEndBarText",
                                                                 Q_ARG(QString, QStringLiteral("16")));
                                                             // The auto-save runs on the bench's fake clock,
                                                             // which the real pause before the grab does not
                                                             // move. Without this no save would be tried and no
                                                             // refusal shown.
                                                             bench.advance(500);
                                                         }
                                                     }},
                                                });
    // Each step takes one shot and starts the next from its timer. A plain loop would never return
    // to the event loop, and the window could not redraw between shots.
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [&window, folder, shots, next](std::size_t index) {
        if (index >= shots->size()) {
            QCoreApplication::exit(0);
            return;
        }
        (*shots)[index].arrange(window);
        // With the window as context, the callback is dropped if the window is destroyed first.
        QTimer::singleShot(settleMs, &window, [&window, folder, shots, next, index] {
            const QString file = QDir(folder).filePath((*shots)[index].name + ".png");
            // The first picture that cannot be written ends the run with exit code 1, and the
            // remaining shots are not tried.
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

// From showing the list to its first row, then 5 s of scrolling at a steady
// speed: frame intervals over 1.5 frames of 60 Hz count as dropped frames.
// The list inside the songs pane's loader, once it is made.
QQuickItem *songsList(QQuickWindow &window) {
    // The pane, its loaded item or the list may not exist yet; each case gives null, and
    // measureList asks again at the next frame or tick.
    auto *pane = find(window, "songsPane");
    auto *screen = pane ? pane->property("item").value<QQuickItem *>() : nullptr;
    return screen ? screen->findChild<QQuickItem *>(QStringLiteral("songsList")) : nullptr;
}

// The first row's item, once the list has made it.
bool showsFirstRow(QQuickItem *list) {
    QQuickItem *row = nullptr;
    // The view gives null for a row it has not created, and row also stays null if the call itself
    // fails.
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
    return row != nullptr;
}

// Only sets up the measurement and returns. A frame handler records times and a timer moves the
// list; they share their state through the shared pointers and end the application when done.
void measureList(QQuickWindow &window) {
    // The lambdas capture by value, and a window cannot be copied, so they take this pointer
    // instead of the reference.
    QQuickWindow *shown = &window;
    auto clock = std::make_shared<QElapsedTimer>();
    // Started before the list is shown, so making the pane and its rows counts towards the
    // first-row time.
    clock->start();
    window.setProperty("showsList", true);
    auto firstRows = std::make_shared<qint64>(-1);
    auto frames = std::make_shared<std::vector<qint64>>();
    // The scene graph may emit this signal from its render thread. The window as context brings
    // the handler to the window's own thread, where it can touch the items and share the values
    // with the timer without a lock.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [=] {
        if (*firstRows < 0) {
            auto *list = songsList(*shown);
            if (list && showsFirstRow(list)) *firstRows = clock->elapsed();
        }
        frames->push_back(clock->nsecsElapsed());
    });
    auto *scroll = new QTimer(&window);
    // The default timer type may drift by a few percent to save wakeups; this one keeps to the
    // millisecond.
    scroll->setTimerType(Qt::PreciseTimer);
    auto scrollStart = std::make_shared<qint64>(-1);
    QObject::connect(scroll, &QTimer::timeout, &window, [=] {
        auto *listView = songsList(*shown);
        // Scrolling waits for the first row, so the two measurements do not overlap.
        if (*firstRows < 0 || !listView) return;
        if (*scrollStart < 0) {
            *scrollStart = clock->nsecsElapsed();
            // Drops the frames of the loading phase, which would otherwise count as slow
            // scrolling.
            frames->clear();
        }
        const double seconds = (clock->nsecsElapsed() - *scrollStart) / 1e9;
        // The position comes from the time passed, not from the number of ticks, so a late tick
        // jumps ahead and the speed holds: 6000 after 2 s, 15000 after 5 s. That is some 200 rows,
        // so a smaller library runs past its end.
        listView->setProperty("contentY", seconds * 3000.0);  // about 40 rows a second
        if (seconds < 5) return;
        // Stopped before the report, so that no further tick can print it twice.
        scroll->stop();
        int dropped = 0;
        double longest = 0;
        // Starts at 1 because each interval needs the frame before it: 300 frames give 299
        // intervals, and none or one gives zeros.
        for (std::size_t i = 1; i < frames->size(); ++i) {
            const double ms = ((*frames)[i] - (*frames)[i - 1]) / 1e6;
            longest = std::max(longest, ms);
            // At 60 Hz a frame takes about 16.7 ms, so 25 lies halfway to the 33.3 ms of one
            // missed frame. A longer gap still counts once, even at 100 ms; the longest value
            // shows how bad it was.
            if (ms > 25.0) ++dropped;
        }
        std::printf(
            "songs list: first rows %lld ms after showing (target 200); scrolling 5 s: %zu frames, "
            "%d over 25 ms, longest %.1f ms\n",
            static_cast<long long>(*firstRows), frames->size(), dropped, longest);
        // Exits with 0 however slow the list was: the target is printed for the reader, not
        // enforced.
        QCoreApplication::exit(0);
    });
    // About four ticks fit into one 60 Hz frame, so each frame finds a fresh position.
    scroll->start(4);
}

}  // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // The style has to be chosen before any QML that uses Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zentrik::registerAppFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("Write the screenshots to DIR."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption songs(QStringLiteral("songs"), QStringLiteral("Measure a list of N songs."),
                                   QStringLiteral("N"));
    parser.addOptions({grab, songs});
    // Exits by itself for --help and for unknown options, so the code below sees valid options
    // only.
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // With --songs the list starts hidden, because measureList has to time the moment of showing
    // it.
    engine.setInitialProperties({{QStringLiteral("showsList"), !parser.isSet(songs)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/SongsScreens/screens/SongsScreens.qml")));
    // Loading returns no error; a failed load is seen by the missing root object.
    if (engine.rootObjects().isEmpty()) return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window) return 1;
    // The engine owns the singleton and hands out the same bench that the QML uses, so songs added
    // here show in the window.
    auto *bench = engine.singletonInstance<SongsTestBench *>(
        qmlTypeId("Zentrik.SongsTestBench", 1, 0, "SongsTestBench"));
    if (!bench) return 1;
    if (parser.isSet(songs)) {
        // Stored before the list is shown, so filling the library is not part of the first-row
        // time.
        bench->addSongs(parser.value(songs).toInt());
    }

    if (parser.isSet(grab)) {
        // Queued so that the shots begin inside the event loop: an exit requested before exec()
        // starts would have no effect.
        QTimer::singleShot(
            0, window, [window, bench, folder = parser.value(grab)] { grabShots(*window, *bench, folder); });
    } else if (parser.isSet(songs)) {
        measureList(*window);
    }
    return app.exec();
}
