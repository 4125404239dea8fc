// The root's view over its logic with fake audio and stores: what sits under
// the splash before its cross-fade.

#include "app/app.h"
#include "app/zentrik_app.h"
#include "core/errors.h"
#include "core/timing/song_fixtures.h"
#include "support/fake_app_services.h"
#include "support/fake_audio_session.h"
#include "support/fake_clock.h"
#include "support/recording_url_opener.h"
#include "support/run_task.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>

#include <memory>

namespace zentrik {
namespace {

using namespace zentrik::testing;

struct RootViewTest : ::testing::Test {
    // The screens' App over the same fake engine and fake stores, made before the view.
    FakeAppServices services;
    FakeAudioEngine &engine = services.engine;
    zt::providers::Container container{services.overrides(AppVariant::desktop)};
    App screens{container};
    FakeAudioPlaybackSession session;
    FakeForegroundPlaybackService foreground;
    RecordingUrlOpener opener;
    FakeClock clock;
    std::unique_ptr<ZentrikApp> app;
    QQuickView view;

    void show() {
        app = std::make_unique<ZentrikApp>(ZentrikApp::Services{
            .engine = engine,
            .session = session,
            .foregroundService = foreground,
            .startAudio = [this]() -> QCoro::Task<void> { co_await engine.initialize(); },
            .onExternalStop = [] {},
            .checkForUpdate = []() -> QCoro::Task<UpdateCheckResult> {
                co_return UpdateCheckResult{UpdateCheckResult::Status::noUpdate, std::nullopt, {}};
            },
            .urlOpener = opener,
            .timers = clock,
            .desktop = true,
        });
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        screens.attachTo(*view.engine());
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setInitialProperties({{"app", QVariant::fromValue(app.get())}, {"mobile", false}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Zentrik/App/Main.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready);
        view.resize(1440, 900);
        app->start();
    }

    QQuickItem *item(const char *name) const { return view.rootObject()->findChild<QQuickItem *>(name); }
};

TEST_F(RootViewTest, TheFrameRunsUnderTheSplashAndTakesNoInputYet) {
    show();
    ASSERT_NE(item("applicationFrame"), nullptr);
    EXPECT_FALSE(item("applicationFrame")->isEnabled());
    EXPECT_NE(item("desktopShell"), nullptr);
    EXPECT_FALSE(item("splash")->property("exitStarted").toBool());
}

TEST_F(RootViewTest, AFailedStartUpShowsAudioUnavailableWithTheErrorText) {
    engine.gate("initialize").failWith(StateError("No audio output device is available."));
    show();
    // The frame the loader let go of goes at the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(item("applicationFrame"), nullptr);
    QQuickItem *error = item("audioError");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->property("text").toString(), "Bad state: No audio output device is available.");
    EXPECT_EQ(error->property("textFormat").toInt(), 0);  // Text.PlainText
    EXPECT_TRUE(item("splash")->property("isReady").toBool());
}

// Qt's own controls in the window, the file dialogs above all, are drawn in
// the theme's dark colours: the root gives the window the theme's palette.
TEST_F(RootViewTest, TheWindowsPaletteIsTheThemes) {
    show();
    QQmlComponent probe(view.engine());
    probe.setData(
        "import QtQuick\nimport Zentrik.Widgets\nQtObject { readonly property var theme: AppTheme }", QUrl());
    const std::unique_ptr<QObject> themeHolder(probe.create());
    ASSERT_NE(themeHolder, nullptr) << qPrintable(probe.errorString());
    auto *theme = themeHolder->property("theme").value<QObject *>();
    ASSERT_NE(theme, nullptr);
    auto *palette = view.property("palette").value<QObject *>();
    ASSERT_NE(palette, nullptr);
    const auto role = [palette](const char *name) { return palette->property(name).value<QColor>(); };
    const auto themed = [theme](const char *name) { return theme->property(name).value<QColor>(); };
    EXPECT_EQ(role("window"), themed("raisedSurface"));
    EXPECT_EQ(role("base"), themed("surface"));
    EXPECT_EQ(role("text"), themed("text"));
    EXPECT_EQ(role("windowText"), themed("text"));
    EXPECT_EQ(role("highlight"), themed("accent"));
}

// The rail's Play plays the song or setlist open in its section's editor, also
// after the user left the section and came back (a song of the setlist
// deleted meanwhile, or nothing changed).
TEST_F(RootViewTest, TheRailsPlayKeepsTheOpenItemWhenItsSectionIsShownAgain) {
    const Song song = plainSong(2);
    services.songs.put(song);
    runTask(services.songs.regenerateBeatmap(song.id()));
    services.setlists.put(Setlist({.id = "gig",
                                   .title = "Gig",
                                   .createdAt = DateTime{},
                                   .items = {SetlistItem({.id = "item",
                                                          .songId = song.id(),
                                                          .songTitle = "Song",
                                                          .playbackEnabled = true,
                                                          .playAttachedAudio = true,
                                                          .transitionSteps = {}})}}));
    show();
    QQuickItem *shell = item("desktopShell");
    ASSERT_NE(shell, nullptr);
    auto *router = shell->property("router").value<QObject *>();
    ASSERT_NE(router, nullptr);
    const auto select = [&](int branch) {
        QMetaObject::invokeMethod(shell, "selectDestination", Q_ARG(QVariant, branch));
    };
    // What the Play button's enabled state follows (the frame takes no input under the splash).
    const auto livePath = [&] {
        for (int turn = 0; turn < 100 && shell->property("livePath").toString().isEmpty(); ++turn)
            QCoreApplication::processEvents();
        return shell->property("livePath").toString();
    };
    const QString songPath = QString::fromStdString("/songs/" + song.id());

    QMetaObject::invokeMethod(router, "go", Q_ARG(QString, songPath));
    ASSERT_EQ(livePath(), songPath + "/live");
    select(0);
    select(1);
    EXPECT_EQ(livePath(), songPath + "/live");

    QMetaObject::invokeMethod(router, "go", Q_ARG(QString, "/setlists/gig"));
    ASSERT_EQ(livePath(), "/setlists/gig/live");
    select(1);
    runTask(services.songs.deleteSong(song.id()));
    select(2);
    EXPECT_EQ(livePath(), "/setlists/gig/live");
    select(3);
    EXPECT_EQ(livePath(), "/metronome/live");
    select(2);
    EXPECT_EQ(livePath(), "/setlists/gig/live");
}

}  // namespace
}  // namespace zentrik
