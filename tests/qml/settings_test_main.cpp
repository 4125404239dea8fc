// Qt Quick Test runner for the settings screen: each engine gets an App over a
// container of the fakes of SettingsFixture. The variant is desktop unless
// ZENTRIK_TEST_MOBILE is defined.

#include "app/app.h"

#include "features/settings/settings_fixture.h"

#include <QQmlEngine>
#include <QtQuickTest>

namespace zentrik::testing {

class SettingsTestSetup : public QObject {
    Q_OBJECT

public:
    SettingsTestSetup() {
        _fixture.container = &_container;
        qmlRegisterSingletonInstance("Zentrik.SettingsTest", 1, 0, "SettingsFixture", &_fixture);
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine) { _app.attachTo(*engine); }

private:
    SettingsFixture _fixture;
#ifdef ZENTRIK_TEST_MOBILE
    zt::providers::Container _container{_fixture.overrides(AppVariant::mobile)};
#else
    zt::providers::Container _container{_fixture.overrides(AppVariant::desktop)};
#endif
    App _app{_container};
};

}  // namespace zentrik::testing

QUICK_TEST_MAIN_WITH_SETUP(zentrik_settings_qml, zentrik::testing::SettingsTestSetup)

#include "settings_test_main.moc"
