// Draws the setlist screens over sample data in a temporary database:
// --grab DIR writes setlists-list.png, setlist-editor.png and
// setlist-step-dialog.png.

#include "app/app.h"
#include "app/app_container.h"
#include "core/db/app_database.h"
#include "core/providers/app_providers.h"
#include "kit/app_fonts.h"
#include "page_grabber.h"

#include <QCoro/QCoroTask>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace zentrik;

DateTime at(std::int64_t seconds) {
    return DateTime(std::chrono::seconds(seconds));
}

// The cue stays empty unless given; in the sample data only the audio steps pass one.
SetlistTransitionStep step(std::string id, SetlistTransitionStepType type, std::int64_t value,
                           std::optional<AudioCue> cue = std::nullopt) {
    return SetlistTransitionStep(
        {.id = std::move(id), .type = type, .value = value, .audioCue = std::move(cue)});
}

// The id is used twice, so it is copied rather than moved: item "a" gets song id "song-a".
SetlistItem item(std::string id, std::string title, bool playback, std::vector<SetlistTransitionStep> steps) {
    return SetlistItem({.id = id,
                        .songId = "song-" + id,
                        .songTitle = std::move(title),
                        .playbackEnabled = playback,
                        .playAttachedAudio = true,
                        .transitionSteps = std::move(steps)});
}

// The data covers the cases the screens have to draw: count-in, pause, manual and audio steps,
// three kinds of audio cue, an item without steps and a setlist without items. The creation times
// differ, so ordering by them has no ties.
void seed(SetlistRepository &setlists) {
    using enum SetlistTransitionStepType;
    const Setlist gig(
        {.id = "gig",
         .title = "Friday Gig",
         .createdAt = at(1700000300),
         .items = {
             item("a", "Opening Number", true,
                  {step("a1", countInBars, 2), step("a2", pauseTimer, 45), step("a3", manual, 0)}),
             item("b", "Slow Ballad", false,
                  {step("b1", audio, 0,
                        AudioCue(
                            {.type = AudioCueType::voice, .voiceText = "Ballad next", .volumePercent = 100})),
                   step("b2", audio, 0,
                        AudioCue({.type = AudioCueType::customFile,
                                  .customFilePath = "/nowhere/cue.wav",
                                  .customFileDisplayName = "count-off.wav",
                                  .volumePercent = 80})),
                   step("b3", audio, 0, AudioCue({.type = AudioCueType::highPulse, .volumePercent = 100}))}),
             item("c", "Encore", true, {})}});
    const Setlist rehearsal(
        {.id = "rehearsal", .title = "Rehearsal", .createdAt = at(1700000200), .items = {}});
    const Setlist sunday({.id = "sunday",
                          .title = "Sunday Session",
                          .createdAt = at(1700000100),
                          .items = {item("s", "Warm-up", true, {})}});
    // Saving is asynchronous; waitFor blocks until each setlist is stored, so the data is complete
    // before the view loads. It needs the application object to exist already.
    for (const auto &setlist : {gig, rehearsal, sunday}) QCoro::waitFor(setlists.saveSetlist(setlist));
}

}  // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    registerAppFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("Write the PNGs to DIR."),
                                  QStringLiteral("DIR"));
    parser.addOption(grab);
    parser.process(app);

    // The folder and the database in it are removed when this object goes out of scope, so each
    // run starts from an empty database.
    QTemporaryDir folder;
    const auto databasePath = QDir(folder.path()).filePath(QStringLiteral("zentrik.sqlite")).toStdString();
    std::vector<zt::providers::Override> overrides = variantServices(AppVariant::desktop);
    // The override has to be in the list before the container is built, so that the repository
    // read for seeding and the screens share the temporary database. The path is captured by
    // value, for whenever the provider is first created.
    overrides.push_back(appDatabaseProvider.overrideWith(
        [databasePath](zt::providers::Ref &) { return std::make_shared<AppDatabase>(databasePath); }));
    auto *container = new zt::providers::Container(std::move(overrides));
    seed(container->read(setlistRepositoryProvider));

    QQuickView view;
    App appObject(*container);
    appObject.attachTo(*view.engine());
    // The import path and the app's attachment to the engine come before setSource, because QML
    // resolves its imports while loading.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The root item follows the view's size, so the screens are laid out at 1440 by 900 logical
    // pixels; a PNG has more pixels on a display with a higher scale factor.
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1440, 900);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/SetlistScreens/Screens.qml")));
    if (!view.rootObject()) return 1;
    // Must match the id of a seeded setlist; this one has items with steps, which the editor and
    // dialog pages need to have something to show.
    view.rootObject()->setProperty("setlistId", QStringLiteral("gig"));
    view.show();

    if (parser.isSet(grab)) {
        // Waits for the event loop, since the run ends through QCoreApplication::exit. The page
        // property belongs to the root item, because in a QQuickView the QML root is an item
        // inside the window, so the window and the root are passed separately. Each pair is a page
        // value and its file name without the extension.
        QTimer::singleShot(0, &view, [&view, dir = parser.value(grab)] {
            grabPages(
                view, *view.rootObject(), "page",
                {{"list", "setlists-list"}, {"editor", "setlist-editor"}, {"dialog", "setlist-step-dialog"}},
                dir);
        });
    }
    // Returns the code the grab run exits with, 0 or 1; without the grab option the window stays
    // open until it is closed. The code is kept so that the container can be disposed of before
    // the process returns it.
    const int result = app.exec();
    container->dispose();
    return result;
}
