// Qt Quick Test runner for the QML of App's frame: each engine gets an App
// over a container of the desktop variant with fake audio and stores.

#include "app/app.h"
#include "support/fake_app_services.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class AppTestSetup : public QObject {
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { _app.attachTo(*engine); }

private:
    zentrik::testing::FakeAppServices _services;
    zt::providers::Container _container{_services.overrides(zentrik::AppVariant::desktop)};
    zentrik::App _app{_container};
};

QUICK_TEST_MAIN_WITH_SETUP(zentrik_app_qml, AppTestSetup)

#include "app_test_main.moc"
