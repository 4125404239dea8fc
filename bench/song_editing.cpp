// The songs list and the song editor on the UI thread, over a real database
// file: how long the list of a large library takes to show its first rows,
// how long the UI thread is held when it refreshes, and how long a keystroke
// in the editor of a 300-bar song holds it while its auto-saves run (the
// database work and the beat-map rebuild run on the database worker). Then,
// with the real views shown in an offscreen window (software renderer): the
// longest hold of a keystroke while "End bar" is typed up to 100000 in that
// song (it has beat patterns, so the accent overview shows), and while the
// loop dialog's "Repeat count" is typed up to 99999.
// Arguments: the library size (5000) and the keystrokes (200).

#include "core/db/app_database.h"
#include "core/files/app_linked_audio_file_storage.h"
#include "core/files/audio_file_cleanup.h"
#include "core/repositories/database_setlist_repository.h"
#include "core/repositories/database_song_repository.h"
#include "features/live/live_view_context.h"
#include "features/song_dialogs/loop_dialog_controller.h"
#include "features/songs/song_editor_form.h"
#include "features/songs/song_editor_save_queue.h"
#include "features/songs/songs_screen_controller.h"
#include "folder_storage_paths.h"
#include "kit/app_fonts.h"
#include "sample_songs.h"
#include "stall_probe.h"
#include "support/fake_audio_engine.h"
#include "support/fake_linked_audio_files.h"

#include "async/timer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace zentrik {
namespace {

using bench::Clock;
using bench::ms;
using bench::StallProbe;

// 300 bars: a tempo change every 16 bars, a cued marker every 8, an accent
// pattern every 4 and a loop every 30.
Song longSong() {
    const Song base = bench::realisticSong(0);
    std::vector<SongTempoChange> changes;
    std::vector<SongEvent> events;
    std::vector<SongBarBeatPattern> patterns;
    std::vector<SongLoop> loops;
    for (std::int64_t bar = 1; bar <= 300; ++bar) {
        const std::string n = std::to_string(bar);
        if (bar % 16 == 0) changes.push_back(SongTempoChange({"t" + n, bar, 90 + bar % 60, 3 + bar % 2, 4}));
        if (bar % 8 == 1) events.push_back(SongEvent({"e" + n, bar, "Part " + n, bench::tone(), 1}));
        if (bar % 4 == 1)
            patterns.push_back(SongBarBeatPattern(
                {"p" + n, bar, {AccentLevel::high, AccentLevel::normal}, Subdivision::two}));
        if (bar % 30 == 5)
            loops.push_back(SongLoop({"l" + n, bar, bar + 3, 1, {bench::twoBarEnding("a" + n, 1)}}));
    }
    return base.copyWith({.title = "Long song",
                          .endBar = 300,
                          .tempoChanges = changes,
                          .loops = loops,
                          .songEvents = events,
                          .beatPatterns = patterns});
}

void waitUntil(const std::function<bool()> &done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void measureList(const std::string &path, int songs) {
    {
        AppDatabase database(path);
        QCoro::waitFor(database.transaction([songs](zt::sqlite::Connection &connection) {
            for (int n = 0; n < songs; ++n) SongDao::saveSong(connection, bench::realisticSong(n));
        }));
    }
    AppDatabase database(path);
    QCoro::waitFor(database.database().run([](zt::sqlite::Connection &) {}));  // opened, beat maps current
    DatabaseSongRepository repository(database.songDao());
    bench::FolderStoragePaths paths(QDir::tempPath().toStdString());
    AppLinkedAudioFileStorage storage(paths);
    DatabaseSetlistRepository setlists(database.setlistDao());
    AudioFileCleanup cleanup(repository, setlists, storage);
    ActiveEditorSongHolder active;
    StallProbe probe;
    const auto start = Clock::now();
    SongsScreenController list({.songs = repository, .cleanup = cleanup, .activeEditorSong = active});
    waitUntil([&] { return !list.state().isLoading; });
    const auto firstRows = Clock::now() - start;

    // A deletion re-emits the whole list.
    QElapsedTimer refresh;
    bool refreshed = false;
    QObject::connect(&list, &SongsScreenController::stateChanged, [&] { refreshed = true; });
    refresh.start();
    QCoro::waitFor(repository.deleteSong("song-1"));
    waitUntil([&] { return refreshed; });
    std::printf(
        "songs list, %d songs: first rows %.1f ms (target 200), refresh after a change %.1f ms, "
        "longest UI-thread hold %.1f ms (target 16)\n",
        list.state().rows.size() > 0 ? songs : 0, ms(firstRows), refresh.nsecsElapsed() / 1e6,
        probe.longestMs());
}

// A song editor form's services over a database file that holds one long song.
struct EditorOverFile {
    explicit EditorOverFile(const std::string &path)
        : database(path),
          repository(database.songDao()),
          paths(QDir::tempPath().toStdString()),
          storage(paths),
          setlists(database.setlistDao()),
          cleanup(repository, setlists, storage),
          controller(repository) {
        QCoro::waitFor(repository.saveSong(song));
    }
    SongEditorFormServices services() { return {controller, cleanup, timers, saves}; }

    AppDatabase database;
    DatabaseSongRepository repository;
    const Song song = longSong();
    bench::FolderStoragePaths paths;
    AppLinkedAudioFileStorage storage;
    DatabaseSetlistRepository setlists;
    AudioFileCleanup cleanup;
    SongEditorController controller;
    zt::async::QtTimerFactory timers;
    SongEditorSaveQueue saves;
};

void measureEditor(const std::string &path, int keystrokes) {
    EditorOverFile editor(path);
    const Song &song = editor.song;
    SongEditorForm form(editor.services());
    form.setSong(song);

    std::vector<double> keystrokeMs;
    StallProbe probe;
    int typed = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        const auto start = Clock::now();
        // A pause now and then lets auto-saves run between the bursts.
        form.setTitleText(QStringLiteral("Long song ") + QString::number(typed));
        keystrokeMs.push_back(ms(Clock::now() - start));
        if (++typed == keystrokes) typing.stop();
    });
    typing.start(40);
    waitUntil([&] { return typed == keystrokes; });
    QCoro::waitFor(form.flush());
    std::sort(keystrokeMs.begin(), keystrokeMs.end());
    std::printf(
        "editor, 300-bar song (%zu tempo changes, %zu events, %zu patterns, %zu loops), %d keystrokes: "
        "keystroke median %.2f ms, max %.2f ms; longest UI-thread hold with auto-saves %.1f ms "
        "(target 16)\n",
        song.tempoChanges().size(), song.songEvents().size(), song.beatPatterns().size(), song.loops().size(),
        keystrokes, keystrokeMs[keystrokeMs.size() / 2], keystrokeMs.back(), probe.longestMs());
}

// One view of a QML module in an offscreen window, as the application shows it.
class ShownView {
public:
    ShownView(const QString &qml, const QVariantMap &properties) {
        _engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        _window.resize(1000, 1200);
        QQmlComponent component(&_engine);
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("bench.qml")));
        _item.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (!_item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        _item->setParentItem(_window.contentItem());
        _item->setSize(_window.size());
        _window.show();
    }
    QQuickItem &item() { return *_item; }

private:
    QQmlEngine _engine;
    QQuickWindow _window;
    std::unique_ptr<QQuickItem> _item;
};

// Types each text in turn, one every 150 ms (time for its frame), and answers
// the longest hold of the UI thread that a keystroke caused.
double longestKeystrokeHold(const std::vector<QString> &texts,
                            const std::function<void(const QString &)> &type) {
    StallProbe probe;
    double longest = 0;
    std::size_t typed = 0;
    QTimer typing;
    QObject::connect(&typing, &QTimer::timeout, [&] {
        if (typed > 0) longest = std::max(longest, probe.takeLongestMs());
        if (typed == texts.size()) {
            typing.stop();
            return;
        }
        probe.takeLongestMs();
        type(texts[typed++]);
    });
    typing.start(150);
    waitUntil([&] { return !typing.isActive(); });
    return longest;
}

void waitFor(std::chrono::milliseconds span) {
    QElapsedTimer elapsed;
    elapsed.start();
    waitUntil([&] { return elapsed.elapsed() >= span.count(); });
}

void measureEndBarTyping(const std::string &path) {
    EditorOverFile editor(path);
    auto form = std::make_unique<SongEditorForm>(editor.services());
    form->setSong(editor.song);
    {
        ShownView view(QStringLiteral("import Zentrik.Songs\nSongEditorFormView {}"),
                       QVariantMap{{QStringLiteral("form"), QVariant::fromValue<QObject *>(form.get())}});
        waitFor(std::chrono::milliseconds(500));
        const double hold =
            longestKeystrokeHold({QString(), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                                  QStringLiteral("1000"), QStringLiteral("10000"), QStringLiteral("100000")},
                                 [&](const QString &text) { form->setEndBarText(text); });
        std::printf("song_editing end bar 100000: %.1f ms per keystroke\n", hold);
    }
    form.reset();
    QCoro::waitFor(editor.saves.whenIdle());
}

void measureRepeatCountTyping() {
    testing::FakeAudioEngine engine;
    testing::FakeLinkedAudioPicker picker;
    testing::FakeLinkedAudioImportService importer;
    const Song song = longSong();
    LoopDialogController loop(LoopDialogModel(song, std::nullopt, song.endBar()),
                              {engine, picker, importer, 1.0});
    ShownView view(QStringLiteral("import QtQuick\nimport Zentrik.SongDialogs\n"
                                  "Item { required property var loop\n"
                                  "  function openDialog() { dialog.open() }\n"
                                  "  LoopDialog { id: dialog; loop: parent.loop } }"),
                   QVariantMap{{QStringLiteral("loop"), QVariant::fromValue<QObject *>(&loop)}});
    QMetaObject::invokeMethod(&view.item(), "openDialog");
    waitFor(std::chrono::milliseconds(500));
    const double hold =
        longestKeystrokeHold({QString(), QStringLiteral("9"), QStringLiteral("99"), QStringLiteral("999"),
                              QStringLiteral("9999"), QStringLiteral("99999")},
                             [&](const QString &text) { loop.setRepeatCountText(text); });
    std::printf("song_editing loop repeats 99999: %.1f ms per keystroke\n", hold);
}

}  // namespace
}  // namespace zentrik

int main(int argc, char **argv) {
    // Offscreen and software-rendered, so that the figures do not depend on a display or a GPU driver.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    zentrik::registerAppFonts();
    const int songs = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int keystrokes = argc > 2 ? std::atoi(argv[2]) : 200;
    QTemporaryDir folder;
    zentrik::measureList(folder.filePath("library.sqlite").toStdString(), songs);
    zentrik::measureEditor(folder.filePath("editor.sqlite").toStdString(), keystrokes);
    zentrik::measureEndBarTyping(folder.filePath("end-bar.sqlite").toStdString());
    zentrik::measureRepeatCountTyping();
    return 0;
}
