// Qt Quick Test runner for the setlist screens: each engine gets an App over
// a desktop container with in-memory setlists and songs.

#include "app/app.h"
#include "core/providers/app_providers.h"
#include "support/in_memory_setlist_repository.h"
#include "support/in_memory_song_repository.h"
#include "support/root_overrides.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

class SetlistsTestSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { _app.attachTo(*engine); }

private:
    zentrik::testing::InMemorySetlistRepository _setlists;
    zentrik::testing::InMemorySongRepository _songs;
    zt::providers::Container _container{zentrik::testing::rootOverrides(
        zentrik::AppVariant::desktop, {zentrik::setlistRepositoryProvider.overrideWithInstance(_setlists),
                                       zentrik::songRepositoryProvider.overrideWithInstance(_songs)})};
    zentrik::App _app{_container};
};

QUICK_TEST_MAIN_WITH_SETUP(zentrik_setlists_qml, SetlistsTestSetup)

#include "setlists_test_main.moc"
