// The root of the application over fake audio and stores, for scripts/screenshots: the
// splash, the failure screen and each shell at a chosen moment and location.
//
//   zentrik_root_preview --shot NAME [--at MS] [--fail-audio] [--mobile] [--go LOCATION]
//                        [--audio-delay MS] [--update] [--backing-track | --missing-backing-track]
//                        [--delete-song ID] [--press NAME]… [--dialog KIND[:RECORD]] FOLDER
//
// Writes FOLDER/NAME.png. The audio start-up ends after --audio-delay
// (default 300 ms), or fails with --fail-audio; the window is grabbed --at ms
// after it was shown (default 3600, after the splash's cross-fade). With
// --backing-track the song "s1" has a generated WAV file attached; with
// --missing-backing-track one whose file is gone (and the engine cannot load
// it). --delete-song deletes a seeded song, which its setlist still names. Each
// --press taps the named control (or scrolls the named list to its end), in
// order, shortly before the grab. --dialog opens a record dialog of the song
// editor shown at --go a second before the grab (kind "tempoChange", "loop",
// "songEvent" or "beatPattern"; with a record id, to edit it).

#include "app/app.h"
#include "app/zentrik_app.h"
#include "core/errors.h"
#include "core/export/decoding_linked_audio_clip_loader.h"
#include "core/playback/wave_file_encoder.h"
#include "core/providers/app_providers.h"
#include "core/providers/audio_providers.h"
#include "core/providers/file_export_providers.h"
#include "kit/app_fonts.h"
#include "support/fake_app_services.h"
#include "support/fake_audio_session.h"
#include "support/recording_url_opener.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace zentrik;
using namespace std::chrono_literals;

namespace {

// One song "s1" with a record of each kind, for the song pages and their
// dialogs, a plain song "s2", and one setlist "l1" of the two, for the setlist pages.
void seed(SongRepository &songs, SetlistRepository &setlists) {
    const SongLoopAlternativeEnding ending({"s1-a1",
                                            2,
                                            2,
                                            {SongTempoChange({"s1-a1-t", 1, 140, 4, 4})},
                                            {SongEvent({"s1-a1-e", 2, "Out", std::nullopt, 0})},
                                            {}});
    QCoro::waitFor(songs.saveSong(
        Song({.id = "s1",
              .title = "Opening Number",
              .createdAt = DateTime(std::chrono::seconds(1700000000)),
              .startBpm = 128,
              .beatsPerBar = 4,
              .beatUnit = 4,
              .countInBars = 1,
              .endBar = 32,
              .tempoChanges = {SongTempoChange({"s1-t1", 17, 140, 4, 4})},
              .loops = {SongLoop({"s1-l1", 9, 12, 1, {ending}})},
              .songEvents = {SongEvent(
                  {"s1-e1", 17, "Chorus",
                   AudioCue({.type = AudioCueType::voice, .voiceText = "Chorus", .volumePercent = 100}), 1})},
              .beatPatterns = {SongBarBeatPattern(
                  {"s1-p1",
                   1,
                   {AccentLevel::high, AccentLevel::normal, AccentLevel::low, AccentLevel::mute},
                   Subdivision::two,
                   std::nullopt})}})));
    // The setlist's second song: an estimate of the setlist needs every song it names.
    QCoro::waitFor(songs.saveSong(Song({.id = "s2",
                                        .title = "Encore",
                                        .createdAt = DateTime(std::chrono::seconds(1700000100)),
                                        .startBpm = 120,
                                        .beatsPerBar = 4,
                                        .beatUnit = 4,
                                        .countInBars = 0,
                                        .endBar = 16,
                                        .tempoChanges = {},
                                        .loops = {},
                                        .songEvents = {},
                                        .beatPatterns = {}})));
    const auto item = [](std::string id, std::string songId, std::string title) {
        return SetlistItem({.id = id,
                            .songId = std::move(songId),
                            .songTitle = std::move(title),
                            .playbackEnabled = true,
                            .playAttachedAudio = true,
                            .transitionSteps = {}});
    };
    QCoro::waitFor(setlists.saveSetlist(
        Setlist({.id = "l1",
                 .title = "Friday Gig",
                 .createdAt = DateTime(std::chrono::seconds(1700000000)),
                 .items = {item("a", "s1", "Opening Number"), item("b", "s2", "Encore")}})));
}

// Gives "s1" a backing track: a generated WAV file of 20 s in `folder`, or
// without `written` a record whose file is not there.
void attachBackingTrack(SongRepository &songs, const QString &folder, bool written) {
    std::vector<float> samples(20 * 44100 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(0.6 * std::sin(static_cast<double>(i) * 0.0007) *
                                        std::sin(static_cast<double>(i) * 0.09));
    const QString path = folder + "/Backing Track.wav";
    QFile file(path);
    if (written) {
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(WaveFileEncoder().encode(2, samples));
        file.close();
    }
    const std::optional<Song> song = QCoro::waitFor(songs.getSongById("s1"));
    if (!song) return;
    QCoro::waitFor(
        songs.saveSong(song->copyWith({.linkedAudio = LinkedAudioFile({.filePath = path.toStdString(),
                                                                       .displayName = "Backing Track.wav",
                                                                       .offsetMillis = 4200,
                                                                       .volumePercent = 100,
                                                                       .playInLiveMode = true})})));
}

// The item with the name in the visual tree below `item`.
QQuickItem *itemNamed(QQuickItem *item, const QString &name) {
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = itemNamed(child, name)) return found;
    }
    return nullptr;
}

// Emits the item's tap signal: a kit control's `activated` or `tap`, or a
// menu item's `triggered` or a button's `pressed`; a Flickable scrolls to its
// end instead.
bool pressItem(QQuickItem *item) {
    if (!item) return false;
    if (item->property("contentHeight").isValid()) {
        return item->setProperty("contentY",
                                 std::max(0.0, item->property("contentHeight").toDouble() - item->height()));
    }
    for (const char *signal : {"activated()", "tap()", "triggered()", "pressed()"}) {
        const int index = item->metaObject()->indexOfMethod(signal);
        if (index >= 0) return item->metaObject()->method(index).invoke(item);
    }
    return false;
}

}  // namespace

int main(int argc, char **argv) {
    // Animations follow the clock, not the frames that Xvfb's software GL draws slowly.
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"shot", "name of the PNG (not --name: the X platform takes that)", "name"},
                       {"at", "grab time in ms", "ms", "3600"},
                       {"audio-delay", "start-up time in ms", "ms", "300"},
                       {"fail-audio", "the engine fails to start"},
                       {"mobile", "the mobile variant"},
                       {"go", "location to show", "location"},
                       {"update", "an update is available"}});
    parser.addOption(
        {"press", "control to tap (or list to scroll to its end) before the grab; repeatable", "objectName"});
    parser.addOption({"backing-track", "the song has a backing track"});
    parser.addOption({"missing-backing-track", "the song has a backing track whose file is gone"});
    parser.addOption({"delete-song", "a seeded song to delete", "id"});
    parser.addOption({"dialog", "song editor dialog to open", "kind[:record]"});
    parser.addPositionalArgument("folder", "where the PNG goes");
    parser.process(application);
    if (parser.positionalArguments().size() != 1 || !parser.isSet("shot")) parser.showHelp(1);
    const QString file = parser.positionalArguments().front() + u'/' + parser.value("shot") + ".png";

    // The screens' App over the same fake engine and fake stores, made before
    // the view so that it outlives the QML that reads it.
    testing::FakeAppServices services;
    testing::FakeAudioEngine &engine = services.engine;
    testing::FakeAudioPlaybackSession session;
    testing::FakeForegroundPlaybackService foreground;
    testing::RecordingUrlOpener opener;
    zt::async::QtTimerFactory timers;
    const bool mobile = parser.isSet("mobile");
    const auto audioDelay = std::chrono::milliseconds(parser.value("audio-delay").toInt());
    if (parser.isSet("fail-audio"))
        engine.gate("initialize").failWith(StateError("Audio device unavailable."));
    if (parser.isSet("missing-backing-track")) {
        for (const char *operation : {"preloadLinkedAudio", "prepareLinkedAudioPlayback"})
            engine.gate(operation).failWith(StateError("Audio file not found: Backing Track.wav"));
    }

    ZentrikApp app({
        .engine = engine,
        .session = session,
        .foregroundService = foreground,
        .startAudio = [&]() -> QCoro::Task<void> {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(audioDelay);
            co_await wait;
            co_await engine.initialize();
        },
        .onExternalStop = [] {},
        .checkForUpdate = [available = parser.isSet("update")]() -> QCoro::Task<UpdateCheckResult> {
            if (!available)
                co_return UpdateCheckResult{UpdateCheckResult::Status::noUpdate, std::nullopt, {}};
            co_return UpdateCheckResult{
                UpdateCheckResult::Status::updateAvailable,
                UpdateInfo{"1.4.0", "Faster start-up.\n<b>Markup stays text.</b>\nSetlist pauses count down.",
                           "https://example.org/zentrik-1.4.0.dmg"},
                {}};
        },
        .urlOpener = opener,
        .timers = timers,
        .desktop = !mobile,
    });

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerAppFonts();
    auto overrides = services.overrides(mobile ? AppVariant::mobile : AppVariant::desktop);
    // The waveform comes from the file itself.
    overrides.push_back(linkedAudioClipLoaderProvider.overrideWithValue(
        std::shared_ptr<LinkedAudioClipLoader>(std::make_shared<DecodingLinkedAudioClipLoader>())));
    zt::providers::Container container{std::move(overrides)};
    seed(services.songs, services.setlists);
    const QTemporaryDir trackFolder;
    if (parser.isSet("backing-track") || parser.isSet("missing-backing-track"))
        attachBackingTrack(services.songs, trackFolder.path(), parser.isSet("backing-track"));
    if (parser.isSet("delete-song"))
        QCoro::waitFor(services.songs.deleteSong(parser.value("delete-song").toStdString()));
    App screens(container);
    QQuickView view;
    screens.attachTo(*view.engine());
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{"app", QVariant::fromValue(&app)}, {"mobile", mobile}});
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/App/Main.qml")));
    if (view.status() != QQuickView::Ready) return 1;
    view.resize(mobile ? QSize(390, 844) : QSize(1440, 900));
    view.show();
    app.start();

    // Each --press 600 ms after the one before, the last 800 ms before the grab.
    const QStringList presses = parser.values("press");
    for (qsizetype i = 0; i < presses.size(); ++i) {
        const auto at = std::chrono::milliseconds(parser.value("at").toInt()) - 800ms -
                        600ms * static_cast<int>(presses.size() - 1 - i);
        QTimer::singleShot(at, [&view, name = presses[i]] {
            if (!pressItem(itemNamed(view.contentItem(), name)))
                std::fprintf(stderr, "Nothing to press: %s\n", qPrintable(name));
        });
    }

    if (parser.isSet("go")) {
        QTimer::singleShot(100ms, [&] {
            auto *frame = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("applicationFrame"));
            auto *router = frame ? frame->property("router").value<QObject *>() : nullptr;
            if (router) QMetaObject::invokeMethod(router, "go", Q_ARG(QString, parser.value("go")));
        });
    }
    if (parser.isSet("dialog")) {
        // Opened a second before the grab, once the splash has gone and the editor shows the song.
        QTimer::singleShot(std::chrono::milliseconds(parser.value("at").toInt()) - 1000ms, [&] {
            const QStringList dialog = parser.value("dialog").split(u':');
            QQuickItem *host = itemNamed(view.rootObject(), QStringLiteral("songEditorDialogHost"));
            QVariant opened;
            if (host)
                QMetaObject::invokeMethod(host, "open", Q_RETURN_ARG(QVariant, opened),
                                          Q_ARG(QVariant, dialog.front()), Q_ARG(QVariant, dialog.value(1)));
            if (opened.value<QObject *>() == nullptr) std::fprintf(stderr, "No dialog opened\n");
        });
    }
    int result = 0;
    QTimer::singleShot(std::chrono::milliseconds(parser.value("at").toInt()), [&] {
        result = view.grabWindow().save(file) ? 0 : 2;
        application.quit();
    });
    application.exec();
    return result;
}
