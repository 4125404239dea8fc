#pragma once

#include "features/updates/update_checker.h"
#include "features/updates/url_opener.h"

#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace zentrik {

// What the About section shows.
class AboutSectionState {
    Q_GADGET
    QML_VALUE_TYPE(aboutSectionState)
    // "0.1.0 (1)": the version and the build number.
    Q_PROPERTY(QString versionText MEMBER versionText CONSTANT)
    Q_PROPERTY(bool isChecking MEMBER isChecking CONSTANT)
    // The last check's outcome; empty before the first.
    Q_PROPERTY(QString resultText MEMBER resultText CONSTANT)
    // The found update's download address (https only); empty otherwise.
    Q_PROPERTY(QString downloadUrl MEMBER downloadUrl CONSTANT)

public:
    QString versionText{};
    bool isChecking = false;
    QString resultText{};
    QString downloadUrl{};
};

// The body of the About section while it is expanded: the version, the
// homepage and the update check. Made when the section opens and destroyed
// when it closes, which forgets the last result; a check that ends afterwards
// is dropped. UI thread only.
class AboutSection final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen.")
    Q_PROPERTY(zentrik::AboutSectionState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString homepageUrl READ homepageUrl CONSTANT)

public:
    struct Services {
        // One check with an HTTP client of its own.
        std::function<QCoro::Task<UpdateCheckResult>()> checkForUpdate;
        UrlOpener &urlOpener;
        QString versionText;
        QString homepageUrl;
    };

    explicit AboutSection(Services services, QObject *parent = nullptr);

    const AboutSectionState &state() const { return _state; }
    QString homepageUrl() const { return _services.homepageUrl; }

    QCoro::Task<void> checkForUpdates();

    // Ignored while a check runs.
    Q_INVOKABLE void startUpdateCheck();
    Q_INVOKABLE void openHomepage();
    Q_INVOKABLE void openDownload();

signals:
    void stateChanged();

private:
    void _open(const QString &address);
    void _setState(AboutSectionState state);

    Services _services;
    AboutSectionState _state;
};

// The text the section shows for a check's result.
QString updateResultText(const UpdateCheckResult &result);

// The running program's version and build number: "0.1.0 (1)".
QString applicationVersionText();

}  // namespace zentrik
